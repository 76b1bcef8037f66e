#pragma once
#include <optional>
#include <string>
#include <vector>

// Next-jelly creation tables: row r applies while the highest level reached is r + 1; entry k is
// the chance in percent of the template at index k.
struct JsonDataLevel {
    int level = 0;
    std::vector<float> multiValue;
};
struct JsonDataLevelGroup {
    std::vector<JsonDataLevel> levelGroup;
};

// The Classic stage table.
struct JsonDataStageClear {
    int stageLevel = 0;
    int jellyLevel = 0;  // 0: a bonus stage whose goal is destroyed barrels
    int clearCount = 0;
    int barrel = 0;
    int bubble = 0;  // percent
};
struct JsonDataStageClearGroup {
    std::vector<JsonDataStageClear> stageClearGroup;
};

// One Classic stage row as the game uses it.
struct LevelClearData {
    int gameLevel = 0;
    int goalJellyLevel = 0;
    int goalJellyMaxCount = 1;
    int barrelCreate = 0;
    int bubbleCreate = 0;
};

namespace LevelTables {

// Parse a table text; a text that does not parse gives nullopt and a logged error naming `what`.
std::optional<JsonDataLevelGroup> ParseLevelGroup(const std::string& text, const std::string& what);
std::optional<JsonDataStageClearGroup> ParseStageClear(const std::string& text, const std::string& what);
std::optional<std::vector<float>> ParseSpeeds(const std::string& text, const std::string& what);

// The weighted choice: draws r in [0, 100] and returns the first index whose running sum reaches
// it, or -1 when the row adds up to less than r.
int WeightedChoice(const std::vector<float>& row, float r);
int WeightedChoice(const std::vector<float>& row);

}  // namespace LevelTables
