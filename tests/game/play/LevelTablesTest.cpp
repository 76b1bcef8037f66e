/*
 * Feeds the level, stage and speed parsers JSON texts that each break a rule, and checks that the
 * parser returns no value and logs exactly one error naming the field. Two small builders wrap a
 * fragment into an otherwise complete table, which leaves the fragment or the row count as the
 * reason for the refusal. A listener that lives for one case collects the errors. A second test
 * holds the built-in tables to their expected sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/LevelTables.h"
#include "platform/core/Debug.h"

using namespace platform;

namespace {

// Parses with logged errors collected; returns whether the table was accepted.
struct Errors {
    // The listener captures this object's address, so the object must stay where it is until its
    // destructor removes the listener. Messages of other types are ignored.
    Errors() {
        id = Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) list.push_back(m);
        });
    }
    ~Errors() { Debug::RemoveMessageListener(id); }
    std::vector<std::string> list;
    // The handle from registration, needed to remove this very listener again.
    int id = 0;
};

// The given row stands for level 1 and the loop adds levels 2 up to the row count, so a count of 5
// gives five rows in all.
std::string Rows(const std::string& firstRow, int rows = 11) {
    std::string out = R"({"levelGroup": [)" + firstRow;
    for (int i = 2; i <= rows; ++i)
        out += R"(, {"level": )" + std::to_string(i) + R"(, "multiValue": [100]})";
    return out + "]}";
}

// The fields follow a comma inside the object, so pass at least one member and no braces.
std::string Stage(const std::string& fields) {
    return R"({"stageClearGroup": [{"stageLevel": 1, )" + fields + "}]}";
}

// Tables that would stall a mode, crash the physics or make jellies float are refused with one
// error naming the file and the field.
TEST(LevelTables, TablesBeyondTheirLimitsAreRefusedNamingTheField) {
    struct Case {
        const char* kind;  // level, stage, speeds
        std::string text;
        const char* field;
    } cases[] = {
        {"level", R"({"levelGroup": []})", "levelGroup"},
        {"level", Rows(R"({"level": 1, "multiValue": [0, 0, 0]})"), "levelGroup[0] multiValue"},
        {"level", Rows(R"({"level": 1, "multiValue": []})"), "levelGroup[0] multiValue"},
        {"level", Rows(R"({"level": 1, "multiValue": [-50, 150]})"), "levelGroup[0] multiValue[0]"},
        {"level", Rows(R"({"level": 1, "multiValue": [60, "40"]})"), "levelGroup[0] multiValue[1]"},
        {"level", Rows(R"({"level": 1})"), "levelGroup[0]"},
        {"level", Rows(R"({"level": 1, "multiValue": [100]})", 5), "levelGroup"},
        {"stage", Stage(R"("jellyLevel": 5, "clearCount": 1, "barrel": 1000000000, "bubble": 0)"), "barrel"},
        {"stage", Stage(R"("jellyLevel": 5, "clearCount": 1, "barrel": 100000, "bubble": 0)"), "barrel"},
        {"stage", Stage(R"("jellyLevel": 5, "clearCount": 1, "barrel": 1e9, "bubble": 0)"), "barrel"},
        {"stage", Stage(R"("jellyLevel": 12, "clearCount": 1, "barrel": 0, "bubble": 0)"), "jellyLevel"},
        {"stage", Stage(R"("jellyLevel": 5, "clearCount": 0, "barrel": 0, "bubble": 0)"), "clearCount"},
        {"stage", Stage(R"("jellyLevel": 5, "clearCount": 1, "barrel": 0, "bubble": 101)"), "bubble"},
        {"stage", Stage(R"("jellyLevel": 0, "clearCount": 3, "barrel": 2, "bubble": 0)"), "clearCount"},
        {"stage", Stage(R"("jellyLevel": 5, "clearCount": 1, "bubble": 0)"), "barrel"},
        {"speeds", "[0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]", "[0]"},
        {"speeds", "[1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1]", "[1]"},
        {"speeds", "[1, 1, 1e9, 1, 1, 1, 1, 1, 1, 1, 1]", "[2]"},
        {"speeds", "[1, 1, 1]", "m_ListJellySpeed"},
        {"speeds", "{not json", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new collector for each case starts empty, so the count of one below belongs to this
        // text alone.
        Errors errors;
        // The kind is compared as a std::string because comparing two char pointers would compare
        // addresses. The 11 passed to the level parser matches the default of Rows.
        bool accepted = c.kind == std::string("level")
                            ? LevelTables::ParseLevelGroup(c.text, "table", 11).has_value()
                        : c.kind == std::string("stage")
                            ? LevelTables::ParseStageClear(c.text, "table").has_value()
                            : LevelTables::ParseSpeeds(c.text, "m_ListJellySpeed").has_value();
        EXPECT_FALSE(accepted);
        // It must stop the test on failure, since the next line reads the first entry.
        ASSERT_EQ(errors.list.size(), 1u);
        EXPECT_NE(errors.list[0].find(c.field), std::string::npos) << errors.list[0];
    }
}

TEST(LevelTables, TheBuiltInTablesAreWithinTheLimits) {
    for (const JsonDataLevel& row : LevelTables::BuiltInLevelGroup().levelGroup)
        EXPECT_EQ(LevelTables::WeightedChoice(row.multiValue, 100.f), 0);
    // The braces make an unsigned temporary of the constant, so both sides of the comparison have
    // the same type.
    EXPECT_EQ(LevelTables::BuiltInLevelGroup().levelGroup.size(), size_t{LevelTables::kModeRows});
    EXPECT_EQ(LevelTables::BuiltInSpeeds().size(), size_t{maxJellyLevel});
    EXPECT_FALSE(LevelTables::BuiltInStageClear().stageClearGroup.empty());
}

}  // namespace
