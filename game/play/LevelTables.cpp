#include "game/play/LevelTables.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JsonDataLevel, level, multiValue)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JsonDataLevelGroup, levelGroup)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JsonDataStageClear, stageLevel, jellyLevel, clearCount,
                                                barrel, bubble)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JsonDataStageClearGroup, stageClearGroup)

namespace LevelTables {
namespace {

template <class T>
std::optional<T> Parse(const std::string& text, const std::string& what) {
    try {
        return nlohmann::json::parse(text).get<T>();
    } catch (const std::exception& e) {
        platform::Debug::LogError("Level table " + what + " does not parse: " + e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<JsonDataLevelGroup> ParseLevelGroup(const std::string& text, const std::string& what) {
    return Parse<JsonDataLevelGroup>(text, what);
}
std::optional<JsonDataStageClearGroup> ParseStageClear(const std::string& text, const std::string& what) {
    return Parse<JsonDataStageClearGroup>(text, what);
}
std::optional<std::vector<float>> ParseSpeeds(const std::string& text, const std::string& what) {
    return Parse<std::vector<float>>(text, what);
}

int WeightedChoice(const std::vector<float>& row, float r) {
    float sum = 0;
    for (size_t k = 0; k < row.size(); ++k) {
        sum += row[k];
        if (r <= sum) return static_cast<int>(k);
    }
    return -1;
}

int WeightedChoice(const std::vector<float>& row) {
    return WeightedChoice(row, platform::Random::Range(0.f, 100.f));
}

}  // namespace LevelTables
