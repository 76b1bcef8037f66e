/*
 * Tests the gate in front of the engine log: which severities pass at each level, how messages are
 * formatted, and how tags and exceptions are rendered. Calls go in through the utility functions
 * or the log system, and a capture object collects what is finally written. The fixture supplies
 * an engine but no config system; setting a level is what creates one, and without it nothing is
 * written.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/log/HCConfigSystem.h"
#include "framework/log/HCLogSystem.h"
#include "framework/log/HCLogUtility.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::LogType;
using testing_support::LogCapture;

namespace {

class LogGate : public ::testing::Test {
protected:
    void SetLevel(const char* level) { ASSERT_TRUE(HCConfigSystem::Instance()->logLevel.Set(level, false)); }
    // Keeps the order of writing, so comparisons check sequence as well as content.
    std::vector<LogType> Types() const {
        std::vector<LogType> out;
        for (auto& l : log.lines()) out.push_back(l.type);
        return out;
    }

    testing_support::Harness harness;
    // Declared after the harness, so it is destroyed first, while the engine still exists.
    LogCapture log;
};

TEST_F(LogGate, LevelDecidesWhichSeveritiesPass) {
    // Whether assertions are written is a constant of the build, so the expected list follows it
    // instead of assuming one setting.
    const bool a = kAssertionsWritten;
    struct Case {
        const char* level;
        std::vector<LogType> expected;
    };
    // Built in the order of the calls in the loop below: the assertion falls between error and
    // exception, and the plain line comes first in the full list.
    std::vector<LogType> warnings = {LogType::Warning, LogType::Error};
    if (a) warnings.push_back(LogType::Assert);
    warnings.push_back(LogType::Exception);
    std::vector<LogType> all = {LogType::Log};
    all.insert(all.end(), warnings.begin(), warnings.end());
    // Only 1 and 2 let anything through. The values 3 and -1 lie on either side of the known
    // levels and silence the log just as 0 does.
    const Case cases[] = {{"0", {}}, {"1", warnings}, {"2", all}, {"3", {}}, {"-1", {}}};
    for (const Case& c : cases) {
        SetLevel(c.level);
        log.Clear();
        HCLogUtility::Log("plain");
        HCLogUtility::LogWarning("warning");
        HCLogUtility::LogError("error");
        HCLogUtility::LogAssertion("assertion");
        HCLogSystem::Instance()->LogException(std::runtime_error("boom"));
        EXPECT_EQ(Types(), c.expected) << "logLevel " << c.level;
    }
}

TEST_F(LogGate, NothingIsWrittenWithoutAConfigSystem) {
    // SetLevel must not be used in this test, because it goes through Instance() and would create
    // the very config system whose absence is being tested.
    HCLogUtility::LogError("error {0}", 1);
    HCLogUtility::Log("plain");
    HCLogSystem::Instance()->LogException(std::runtime_error("boom"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(HCConfigSystem::IsCreateSingleton());  // the gate does not bring one up
}

TEST_F(LogGate, FormatsOrWritesTheFormatUnchanged) {
    SetLevel("2");
    struct Case {
        std::function<void()> call;
        const char* expected;
    };
    // Formatting is all or nothing: an index without an argument or an unclosed brace leaves the
    // whole text as written. {0,-6} pads "ab" on the right to six characters, and {1:N0} groups
    // 12345 as 12,345. Doubled braces collapse even without arguments, and surplus arguments are
    // ignored.
    const Case cases[] = {
        {[] { HCLogUtility::Log("{0} set to {1}", "logLevel", 2); }, "logLevel set to 2"},
        {[] { HCLogUtility::Log("{0,-6}|{1:N0}", "ab", 12345); }, "ab    |12,345"},
        {[] { HCLogUtility::Log("{1} needs two", "one"); }, "{1} needs two"},
        {[] { HCLogUtility::Log("{0} without arguments"); }, "{0} without arguments"},
        {[] { HCLogUtility::LogWarning("broken {0"); }, "broken {0"},
        {[] { HCLogUtility::Log("braces {{kept}}"); }, "braces {kept}"},
        {[] { HCLogUtility::Log("no placeholders", 1, 2); }, "no placeholders"},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.call();
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.expected});
    }
}

TEST_F(LogGate, TagsFromDefsGetAColouredPrefix) {
    SetLevel("2");
    HCLogSystem* s = HCLogSystem::Instance();
    // Colours become six hex digits with alpha left out: 0.2 * 255 = 51, which is 33 in hex, so
    // the second tag gives #33FF00 despite its alpha of 0.5.
    s->defs = {{"NetWork", platform::Color::FromRGBA8(255, 128, 0)}, {"ui", {0.2f, 1.0f, 0.0f, 0.5f}}};
    struct Case {
        std::function<void()> call;
        const char* expected;
        LogType type;
    };
    // Tags match without regard to case, but the prefix shows the spelling from defs. An unknown
    // tag adds no prefix, and a format that cannot be filled still gets one. A tagged assertion is
    // written as a Warning, unlike the untagged call.
    const Case cases[] = {
        {[] { HCLogUtility::TagLog("NETWORK", "sent {0}", 3); }, "<color=#FF8000>[NetWork]</color> sent 3",
         LogType::Log},
        {[] { HCLogUtility::TagLogWarning("network", "late"); }, "<color=#FF8000>[NetWork]</color> late",
         LogType::Warning},
        {[] { HCLogUtility::TagLogAssertion("UI", "odd"); }, "<color=#33FF00>[ui]</color> odd",
         LogType::Warning},
        {[] { HCLogUtility::TagLogError("Ui", "{0}!", "bad"); }, "<color=#33FF00>[ui]</color> bad!",
         LogType::Error},
        {[] { HCLogUtility::TagLog("Sound", "no prefix {0}", 1); }, "no prefix 1", LogType::Log},
        {[] { HCLogUtility::TagLog("network", "{1} raw"); }, "<color=#FF8000>[NetWork]</color> {1} raw",
         LogType::Log},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.call();
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.expected;
        EXPECT_EQ(lines[0].message, c.expected);
        EXPECT_EQ(lines[0].type, c.type) << c.expected;
    }
    // Emptying defs takes effect on the next call, so a tag that was just coloured now prints
    // plain.
    s->defs.clear();
    log.Clear();
    HCLogUtility::TagLog("NetWork", "plain");
    EXPECT_EQ(log.messages(), std::vector<std::string>{"plain"});
}

TEST_F(LogGate, ExceptionsShowTheirTypeAndMessage) {
    SetLevel("1");
    // Level 1 is enough for exceptions. The text starts with the readable name of the concrete
    // class, not that of a base class.
    HCLogSystem::Instance()->LogException(std::invalid_argument("bad key"));
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Exception);
    EXPECT_EQ(lines[0].message, "std::invalid_argument: bad key");
}

TEST_F(LogGate, InitWritesItsLineAtLevelTwo) {
    SetLevel("2");
    HCLogSystem::Instance()->InitLogSystem();
    EXPECT_TRUE(log.Has("initializing log system..."));
}

// A plain TEST without the fixture, so no harness creates an engine. The calls must return
// quietly, whether tagged or formatted.
TEST(LogUtility, DoesNothingWithoutAnEngine) {
    LogCapture log;
    HCLogUtility::LogError("no engine {0}", 1);
    HCLogUtility::TagLogWarning("tag", "no engine");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
