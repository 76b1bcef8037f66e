/*
 * Turns JSON texts into checked level tables and draws from their rows by weight. The public parse
 * functions pass a reader to Parse, which handles the errors for all three; the readers go through
 * Field, Array, Whole and Number, which throw Bad at the first breach. The `where` text grows on
 * the way down, so a message can name one entry of one row. A table is therefore taken whole or
 * not at all, and the caller then falls back on a built-in one.
 */
#include "game/play/LevelTables.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace LevelTables {
namespace {

using nlohmann::json;

// A table that breaks a limit: the message names the file and the field.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into the parsed document, which Parse keeps alive until the reader returns.
// Keys that no reader asks for go unnoticed.
const json& Field(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) throw Bad(where + " is not an object");
    auto it = object.find(key);
    if (it == object.end()) throw Bad(where + " has no \"" + key + "\"");
    return *it;
}

const json& Array(const json& value, const std::string& where, size_t minSize, size_t maxSize) {
    if (!value.is_array()) throw Bad(where + " is not an array");
    if (value.size() < minSize || value.size() > maxSize)
        throw Bad(where + " has " + std::to_string(value.size()) + " entries, needs " +
                  std::to_string(minSize) + (maxSize == minSize ? "" : " to " + std::to_string(maxSize)));
    return value;
}

int Whole(const json& value, const std::string& where, int lo, int hi) {
    // A value written as 5.0 is a floating-point number to the JSON library and is refused here,
    // though it is whole.
    if (!value.is_number_integer()) throw Bad(where + " is not a whole number");
    // Read as 64 bits, so that a value too large for int meets the range test before the cast
    // could cut it.
    auto v = value.get<int64_t>();
    if (v < lo || v > hi)
        throw Bad(where + " is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                  std::to_string(hi));
    return static_cast<int>(v);
}

// Numbers in [lo, hi]; `openLow` leaves out lo itself.
float Number(const json& value, const std::string& where, double lo, double hi, bool openLow = false) {
    if (!value.is_number()) throw Bad(where + " is not a number");
    double v = value.get<double>();
    // With `openLow` a value equal to lo fails: a chance of 0 is accepted, a fall speed of 0 is
    // not.
    if (!(openLow ? v > lo : v >= lo) || !(v <= hi))
        throw Bad(where + " is " + value.dump() + ", outside " + (openLow ? "(" : "[") + json(lo).dump() +
                  ", " + json(hi).dump() + "]");
    return static_cast<float>(v);
}

// The result type follows from what the reader returns, so one function serves three kinds of
// table. Only Bad becomes nullopt here.
template <class Read>
auto Parse(const std::string& text, const std::string& what, Read read)
    -> std::optional<decltype(read(json()))> {
    // The false turns off the library's exceptions; a syntax error comes back as a discarded value
    // instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        platform::Debug::LogError("Level table " + what + " is not JSON; using the built-in table");
        return std::nullopt;
    }
    try {
        return read(doc);
    } catch (const Bad& e) {
        platform::Debug::LogError("Level table " + std::string(e.what()) + "; using the built-in table");
        return std::nullopt;
    }
}

JsonDataLevelGroup ReadLevelGroup(const json& doc, const std::string& what, size_t minRows) {
    const json& rows = Array(Field(doc, "levelGroup", what), what + " levelGroup", minRows, 100);
    JsonDataLevelGroup out;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string where = what + " levelGroup[" + std::to_string(i) + "]";
        const json& values =
            Array(Field(rows[i], "multiValue", where), where + " multiValue", 1, maxJellyLevel);
        // Row i must carry level i + 1, so that position and level cannot disagree: the third row
        // has to say 3.
        int level = static_cast<int>(i) + 1;
        JsonDataLevel row{Whole(Field(rows[i], "level", where), where + " level", level, level), {}};
        for (size_t k = 0; k < values.size(); ++k)
            row.multiValue.push_back(
                Number(values[k], where + " multiValue[" + std::to_string(k) + "]", 0, 100));
        // A draw of up to 100 must find a jelly, summed as the game sums.
        if (WeightedChoice(row.multiValue, 100.f) < 0)
            throw Bad(where + " multiValue adds up to less than 100");
        out.levelGroup.push_back(std::move(row));
    }
    return out;
}

JsonDataStageClearGroup ReadStageClear(const json& doc, const std::string& what) {
    const json& rows = Array(Field(doc, "stageClearGroup", what), what + " stageClearGroup", 1, 100000);
    JsonDataStageClearGroup out;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string where = what + " stageClearGroup[" + std::to_string(i) + "]";
        auto whole = [&](const char* key, int lo, int hi) {
            return Whole(Field(rows[i], key, where), where + " " + key, lo, hi);
        };
        JsonDataStageClear s;
        // Equal limits force the one value allowed at this position; stages run from 1 without
        // gaps or duplicates.
        s.stageLevel = whole("stageLevel", static_cast<int>(i) + 1, static_cast<int>(i) + 1);
        s.jellyLevel = whole("jellyLevel", 0, maxJellyLevel);
        s.clearCount = whole("clearCount", 1, kMaxClearCount);
        s.barrel = whole("barrel", 0, kMaxBarrels);
        s.bubble = whole("bubble", 0, 100);
        // Level 0 makes barrels the goal, so 3 barrels with a clearCount of 4 could never be
        // cleared and the table is refused.
        if (s.jellyLevel == 0 && s.clearCount > s.barrel)
            throw Bad(where + " clearCount " + std::to_string(s.clearCount) +
                      " asks for more barrels than it places");
        out.stageClearGroup.push_back(s);
    }
    return out;
}

std::vector<float> ReadSpeeds(const json& doc, const std::string& what) {
    // The document itself is the array here, with exactly one speed per jelly level.
    const json& values = Array(doc, what, maxJellyLevel, maxJellyLevel);
    std::vector<float> out;
    for (size_t i = 0; i < values.size(); ++i)
        out.push_back(Number(values[i], what + "[" + std::to_string(i) + "]", 0, kMaxGravityScale, true));
    return out;
}

}  // namespace

std::optional<JsonDataLevelGroup> ParseLevelGroup(const std::string& text, const std::string& what,
                                                  size_t minRows) {
    return Parse(text, what, [&](const json& doc) { return ReadLevelGroup(doc, what, minRows); });
}
std::optional<JsonDataStageClearGroup> ParseStageClear(const std::string& text, const std::string& what) {
    return Parse(text, what, [&](const json& doc) { return ReadStageClear(doc, what); });
}
std::optional<std::vector<float>> ParseSpeeds(const std::string& text, const std::string& what) {
    return Parse(text, what, [&](const json& doc) { return ReadSpeeds(doc, what); });
}

JsonDataLevelGroup BuiltInLevelGroup() {
    JsonDataLevelGroup out;
    // The single weight of 100 stands at index 0, so a draw from any row gives the first template.
    for (int level = 1; level <= maxJellyLevel; ++level) out.levelGroup.push_back({level, {100}});
    return out;
}
JsonDataStageClearGroup BuiltInStageClear() { return {{{1, 5, 1, 0, 0}}}; }
std::vector<float> BuiltInSpeeds() { return std::vector<float>(maxJellyLevel, 1.0f); }

// For {50, 30, 20} the running sums are 50, 80 and 100: r = 50 gives index 0, r = 50.5 gives 1 and
// r = 100 gives 2. An empty row gives -1, so callers with unchecked rows must expect it.
int WeightedChoice(const std::vector<float>& row, float r) {
    float sum = 0;
    for (size_t k = 0; k < row.size(); ++k) {
        sum += row[k];
        if (r <= sum) return static_cast<int>(k);
    }
    return -1;
}

// Rows accepted by ReadLevelGroup reach 100, so the draw finds an index in them.
int WeightedChoice(const std::vector<float>& row) {
    return WeightedChoice(row, platform::Random::Range(0.f, 100.f));
}

}  // namespace LevelTables
