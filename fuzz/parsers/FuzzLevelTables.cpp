/*
 * Gives the same text to three table parsers and traps when an accepted table breaks a limit;
 * refused text is a normal outcome.
 */
#include "fuzz/parsers/FuzzTarget.h"
#include "game/play/LevelTables.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Debug::SetStderrEnabled(false);
    const std::string text = AsText(data, size);
    // Whatever is accepted keeps the limits the game relies on.
    if (auto group = LevelTables::ParseLevelGroup(text, "fuzz", LevelTables::kClassicRows))
        for (const JsonDataLevel& row : group->levelGroup)
            if (LevelTables::WeightedChoice(row.multiValue, 100.f) < 0) __builtin_trap();
    if (auto stages = LevelTables::ParseStageClear(text, "fuzz"))
        for (const JsonDataStageClear& s : stages->stageClearGroup)
            if (s.barrel < 0 || s.barrel > LevelTables::kMaxBarrels || s.clearCount < 1) __builtin_trap();
    // The range test is negated as a whole so that NaN, for which both comparisons are false,
    // traps too.
    if (auto speeds = LevelTables::ParseSpeeds(text, "fuzz"))
        for (float v : *speeds)
            if (!(v > 0 && v <= LevelTables::kMaxGravityScale)) __builtin_trap();
    return 0;
}
