#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/play/GameTypes.h"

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

// Limits every table is checked against when it loads (tools/tables/check.py keeps the same). A
// creation row and the fall speeds have at most one entry per jelly level.
constexpr int kClassicRows = 10;  // Classic looks up creation rows while the highest level is <= 10
constexpr int kModeRows = 11;     // Time Attack and Infinite up to level 11
constexpr int kMaxClearCount = 100;
constexpr int kMaxBarrels = 20;  // what the barrel band of the box holds
constexpr float kMaxGravityScale = 5;

// Parse a table text and check it against the limits above. A text that is not JSON, lacks a key,
// holds a wrong type or breaks a limit gives nullopt and one logged error naming `what` and the
// field; the caller then uses the built-in table below.
std::optional<JsonDataLevelGroup> ParseLevelGroup(const std::string& text, const std::string& what,
                                                  size_t minRows);
std::optional<JsonDataStageClearGroup> ParseStageClear(const std::string& text, const std::string& what);
std::optional<std::vector<float>> ParseSpeeds(const std::string& text, const std::string& what);

// Plain tables that keep a mode playable when its authored one is unusable: level 1 jellies only,
// one stage (one jelly of level 5), every fall speed 1.
JsonDataLevelGroup BuiltInLevelGroup();
JsonDataStageClearGroup BuiltInStageClear();
std::vector<float> BuiltInSpeeds();

// The weighted choice: draws r in [0, 100] and returns the first index whose running sum reaches
// it, or -1 when the row adds up to less than r.
int WeightedChoice(const std::vector<float>& row, float r);
int WeightedChoice(const std::vector<float>& row);

}  // namespace LevelTables
