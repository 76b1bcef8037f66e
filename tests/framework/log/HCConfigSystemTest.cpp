/*
 * Checks the registry of named, typed settings from start to shutdown. Entries register when the
 * system starts, then take values from the config resource, from parsed tokens or from console
 * input, and each text has to read as the entry's type before it replaces anything. Key matching
 * differs by route: parsing and console input ignore case, while setting by key needs the exact
 * spelling. Tests that call Started() begin with the level at 2 and an empty log; the others start
 * the system themselves or use entries on their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/log/HCConfigSystem.h"
#include "platform/core/Resources.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using Config = HCConfigSystem::Config;
using Flag = HCConfigSystem::ConfigFlag;
using testing_support::LogCapture;

namespace {

class ConfigSystem : public ::testing::Test {
protected:
    HCConfigSystem& cfg() { return *HCConfigSystem::Instance(); }
    // Starts the system, raises the log level and then drops the startup lines, so a test sees
    // only what it causes. Tests about the startup itself call InitConfigSystem directly.
    void Started(const char* level = "2") {
        cfg().InitConfigSystem();
        ASSERT_TRUE(cfg().logLevel.Set(level, false));
        log.Clear();
    }

    testing_support::Harness harness;
    LogCapture log;
};

TEST_F(ConfigSystem, EntriesHaveTheirTypesAndDefaults) {
    HCConfigSystem& c = cfg();
    EXPECT_TRUE(c.configs.empty());  // readable through the fields, registered only at start
    EXPECT_EQ(c.logLevel.intValue, 0);

    c.InitConfigSystem();
    EXPECT_EQ(HCConfigSystem::staticVars(), nullptr);
    struct Case {
        const char* key;
        Flag flag;
        const char* defaultValue;
    };
    // Most recently made first; the collector entries' defaults are deployment settings.
    FerrinSettings collector = FerrinSettings::Load();
    // Rows are compared by position, so a new entry needs its row at the matching place. Some rows
    // point into the strings of collector, which has to outlive the loop.
    const Case cases[] = {
        {"token", Flag::StringValue, collector.token.c_str()},
        {"tts", Flag::IntValue, "0"},
        {"ttsApiKey", Flag::StringValue, ""},
        {"bdProgressTime", Flag::FloatValue, "1"},
        {"logLevel", Flag::IntValue, "0"},
        {"resourceCdnUrl", Flag::StringValue, ""},
        {"analyticsLog", Flag::StringValue, ""},
        {"httpIp", Flag::StringValue, ""},
        {"wsLog", Flag::IntValue, "0"},
        {"wsReconnecct", Flag::IntValue, "0"},
        {"wsIp", Flag::StringValue, ""},
        {"ferrinLogLevel", Flag::IntValue, "0"},
        {"ferrinTimeout", Flag::IntValue, "3000"},
        {"ferrinProject", Flag::StringValue, collector.project.c_str()},
        {"ferrinUrl", Flag::StringValue, collector.url.c_str()},
        {"ferrin", Flag::IntValue, "0"},
        {"config", Flag::StringValue, "config_real"},
    };
    ASSERT_EQ(c.configs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(c.configs[i]->key, cases[i].key);
        EXPECT_EQ(c.configs[i]->flags, cases[i].flag) << cases[i].key;
        EXPECT_EQ(c.configs[i]->defaultValue, cases[i].defaultValue) << cases[i].key;
    }
    // The default texts must also have been read into the typed fields.
    EXPECT_FLOAT_EQ(c.bdProgressTime.floatValue, 1.0f);
    EXPECT_EQ(c.ferrinTimeout.intValue, 3000);
}

TEST_F(ConfigSystem, ValuesThatDoNotReadAsTheTypeLeaveTheEntryAlone) {
    int changes = 0;
    // Only this entry has a callback, so changes counts nothing from the other two.
    Config flag("testFlag", "false", Flag::BoolValue, [&] { ++changes; });
    Config ratio("testRatio", "1", Flag::FloatValue);
    Config count("testCount", "7", Flag::IntValue);
    struct Case {
        Config* entry;
        const char* text;
        bool taken;
    };
    // The rows run in order on the same three entries, so the last taken row of each decides the
    // final value: 5 for count, 0.5 for ratio and false for flag. Spaces around a number are
    // allowed, but trailing letters, a comma, "nan" and values too large for the type are refused.
    // Flags take only true and false, in either case.
    const Case cases[] = {
        {&count, "42", true},   {&count, " -3 ", true},         {&count, "+5", true},
        {&count, "2.5", false}, {&count, "abc", false},         {&count, "", false},
        {&count, "12x", false}, {&count, "99999999999", false}, {&ratio, "0.25", true},
        {&ratio, "-1e3", true}, {&ratio, ".5", true},           {&ratio, "1,5", false},
        {&ratio, "nan", false}, {&ratio, "1e400", false},       {&flag, "TRUE", true},
        {&flag, "False", true}, {&flag, "yes", false},          {&flag, "1", false},
    };
    for (const Case& c : cases) {
        Config& e = *c.entry;
        // Taken before the call, so a refused text can be shown to leave all four fields as they
        // were.
        std::string before = e.stringValue;
        int i = e.intValue;
        float f = e.floatValue;
        bool b = e.boolValue;
        log.Clear();
        EXPECT_EQ(e.Set(c.text, true), c.taken) << e.key << " '" << c.text << "'";
        if (c.taken) {
            // The text is kept as given, so " -3 " keeps its spaces while the number is -3.
            EXPECT_EQ(e.stringValue, c.text);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(e.stringValue, before);
            EXPECT_EQ(e.intValue, i);
            EXPECT_EQ(e.floatValue, f);
            EXPECT_EQ(e.boolValue, b);
            auto lines = log.lines();
            // The log level is not raised in this test, so the warning has to appear at the
            // default level of 0.
            ASSERT_EQ(lines.size(), 1u) << c.text;
            EXPECT_EQ(lines[0].type, platform::LogType::Warning);
            EXPECT_NE(lines[0].message.find(e.key), std::string::npos);
        }
    }
    EXPECT_EQ(count.intValue, 5);
    EXPECT_FLOAT_EQ(ratio.floatValue, 0.5f);
    EXPECT_FALSE(flag.boolValue);
    // The two are "TRUE" and "False"; the refused "yes" and "1" must not run the callback.
    EXPECT_EQ(changes, 2);  // only the taken values of the entry with a callback
    // The second argument decides whether the callback runs, so the count stays at 2.
    flag.Set("true", false);
    EXPECT_EQ(changes, 2);
    count.Reset();
    EXPECT_EQ(count.intValue, 7);
    EXPECT_EQ(count.ToString(), "testCount                     7");
}

TEST_F(ConfigSystem, ReadConfigCutsLinesIntoTokens) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // All three kinds of line break separate tokens, and a line whose first characters after any
    // indent are // is dropped, while // inside a word stays. Quotes are removed but do not group:
    // "two words" becomes two tokens. An empty pair of quotes leaves nothing, so in the row with b
    // the next token after b is c.
    const Case cases[] = {
        {"logLevel 2", {"logLevel", "2"}},
        {"a 1\r\nb 2\rc 3\nd 4", {"a", "1", "b", "2", "c", "3", "d", "4"}},
        {"// logLevel 0\nlogLevel 2\n  // indented 1", {"logLevel", "2"}},
        {"ferrinUrl \"http://h/v2/store\"", {"ferrinUrl", "http://h/v2/store"}},
        {"\tkey\t\t\"two words\"  x", {"key", "two", "words", "x"}},
        {"a 1 b \"\" c 3", {"a", "1", "b", "c", "3"}},
        {"x//y 1", {"x//y", "1"}},
        {"", {}},
        {"\r\n\r\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(cfg().ReadConfig("test", c.text), c.tokens) << c.text;
}

TEST_F(ConfigSystem, ParseConfigAppliesFileOverrides) {
    Started();
    HCConfigSystem& c = cfg();
    // Keys match without regard to case here, so LOGLEVEL reaches logLevel. The last key has no
    // value after it and must be left at its default.
    c.ParseConfig(c.ReadConfig("t",
                               "LOGLEVEL 2\n// logLevel 0\nferrinUrl \"https://logs.test/v2/store\"\n"
                               "ferrinTimeout abc ferrinProject"),
                  false);
    EXPECT_EQ(c.logLevel.intValue, 2);
    EXPECT_EQ(c.ferrinUrl.stringValue, "https://logs.test/v2/store");
    EXPECT_EQ(c.ferrinTimeout.intValue, 3000);                             // refused
    EXPECT_EQ(c.ferrinProject.stringValue, c.ferrinProject.defaultValue);  // a key with no value after it

    // The same tokens are tried twice: a key with dashes around it finds its entry only when the
    // second argument is true.
    c.ParseConfig({"--ferrin-", "1"}, false);
    EXPECT_EQ(c.ferrin.intValue, 0);
    c.ParseConfig({"--ferrin-", "1"}, true);
    EXPECT_EQ(c.ferrin.intValue, 1);

    c.Set("LOGLEVEL", "1");  // exact keys only
    EXPECT_EQ(c.logLevel.intValue, 2);
    c.Set("logLevel", "1");
    EXPECT_EQ(c.logLevel.intValue, 1);
}

TEST_F(ConfigSystem, InitReadsTheResourceNamedByConfig) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("config_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The file name is the default value of the config entry plus ".txt". One line may hold
    // several pairs, and the commented logLevel 0 at the end must not undo the 2.
    std::ofstream(dir / "config_real.txt") << "logLevel \"2\"\nwsIp \"10.0.0.1:90\" wsLog 1\n// logLevel 0\n";
    // The root is shared by the whole process, so it is kept here and put back once the start has
    // read the file.
    std::string oldRoot = platform::Resources::root();
    platform::Resources::SetRoot(dir.string());
    cfg().InitConfigSystem();
    platform::Resources::SetRoot(oldRoot);
    fs::remove_all(dir);

    EXPECT_EQ(cfg().logLevel.intValue, 2);
    EXPECT_EQ(cfg().wsIp.stringValue, "10.0.0.1:90");
    EXPECT_EQ(cfg().wsLog.intValue, 1);
    EXPECT_TRUE(log.Has("added 17 configs."));  // the level was 2 by the time it was logged
}

TEST_F(ConfigSystem, CollectorSettingsComeFromTheEnvironmentFirst) {
    FerrinSettings shipped = FerrinSettings::Load();
    EXPECT_NE(shipped.url.find("/v2/store"), std::string::npos);
    ::setenv("JELLYBOX_FERRIN_TOKEN", "from-env", 1);
    ::setenv("JELLYBOX_FERRIN_URL", "https://collector.test/v2/store", 1);
    // The settings are read while both variables are set, and the variables are removed before any
    // check, so later tests see the shipped values again.
    FerrinSettings s = FerrinSettings::Load();
    ::unsetenv("JELLYBOX_FERRIN_TOKEN");
    ::unsetenv("JELLYBOX_FERRIN_URL");
    EXPECT_EQ(s.token, "from-env");
    EXPECT_EQ(s.url, "https://collector.test/v2/store");
    // No variable was set for the project, so it still has its shipped value.
    EXPECT_EQ(s.project, shipped.project);
}

TEST_F(ConfigSystem, TheShippedConfigKeepsLoggingOff) {
    // Starts without a file of the test's own, so a config that turns on logging or the collector
    // fails here.
    cfg().InitConfigSystem();
    EXPECT_EQ(cfg().logLevel.intValue, 0);
    EXPECT_EQ(cfg().ferrin.intValue, 0);
}

TEST_F(ConfigSystem, ConsoleInputSetsAndShowsEntries) {
    Started();
    HCConfigSystem& c = cfg();
    int changes = 0;
    // Counts the changes made through the console, which has to run the callback.
    c.ferrinLogLevel.onChangeValue = [&] { ++changes; };
    struct Case {
        const char* input;
        bool taken;
        const char* line;  // logged, or nullptr for nothing
    };
    // The rows build on each other: "is 1" holds only because the row before set 1. Taken means
    // the key was recognised, so "ferrinLogLevel x" is taken although its value is refused, while
    // one word too many is not taken at all. Both token rows show a mask of fixed text in place of
    // the value.
    const Case cases[] = {
        {"FERRINLOGLEVEL 1", true, "ferrinLogLevel set to 1"},
        {"ferrinloglevel", true, "ferrinLogLevel is 1"},
        {"  ferrinLogLevel   2 ", true, "ferrinLogLevel set to 2"},
        {"ferrinLogLevel 1 2", false, nullptr},
        {"ferrinLogLevel x", true, nullptr},  // refused: a warning, not a "set to" line
        {"nosuchkey 1", false, nullptr},
        {"", false, nullptr},
        {"token s3cr3t", true, "token set to ********"},
        {"token", true, "token is ********"},
    };
    for (const Case& k : cases) {
        log.Clear();
        EXPECT_EQ(c.ExecuteConfig(k.input), k.taken) << k.input;
        // A refused value still logs a warning, so rows without a line check only that nothing
        // claims to have been set.
        if (k.line)
            EXPECT_EQ(log.messages(), std::vector<std::string>{k.line}) << k.input;
        else
            EXPECT_FALSE(log.Mentions(" set to ")) << k.input;
    }
    EXPECT_EQ(c.ferrinLogLevel.intValue, 2);
    // One change for 1 and one for 2; showing the value or refusing "x" adds none.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(c.token.stringValue, "s3cr3t");

    log.Clear();
    c.PrintConfigList();
    // The mask applies to the list and to ToString() as well, while the entry itself keeps the
    // real text.
    EXPECT_FALSE(log.Mentions("s3cr3t"));
    EXPECT_FALSE(c.ToString().find("s3cr3t") != std::string::npos);
    EXPECT_TRUE(log.Has("logLevel                      2"));
    EXPECT_TRUE(log.Has("token                         ********"));
    EXPECT_EQ(log.messages().back(), "total 17 configs");
    // One line for each of the 17 entries, then the total.
    EXPECT_EQ(log.messages().size(), 18u);
    EXPECT_NE(c.ToString().find("ferrinTimeout                 3000\r\n"), std::string::npos);
}

TEST_F(ConfigSystem, AutoCompleteOverKeys) {
    Started();
    struct Case {
        const char* typed;
        const char* completion;
        std::vector<std::string> listed;
    };
    // Typed text matches the start of a key in any case, and the first candidate in sorted order
    // is returned in its registered spelling. "ferrin" is a full key but also begins four others,
    // so all five are listed; "ferrinl" leaves one, and nothing is logged.
    const Case cases[] = {
        {"ferrinl", "ferrinLogLevel", {}},
        {"WSR", "wsReconnecct", {}},
        {"ws", "wsIp", {"\twsIp", "\twsLog", "\twsReconnecct"}},
        {"ferrin",
         "ferrin",
         {"\tferrin", "\tferrinLogLevel", "\tferrinProject", "\tferrinTimeout", "\tferrinUrl"}},
        {"zzz", "", {}},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(cfg().GetAutoCompleteConfig(c.typed), c.completion) << c.typed;
        EXPECT_EQ(log.messages(), c.listed) << c.typed;
    }
}

TEST_F(ConfigSystem, ShutdownEmptiesTheRegistry) {
    Started();
    cfg().ShutdownConfigSystem();
    EXPECT_TRUE(cfg().configs.empty());
    // The entry object still exists, but console input looks in the registry, which is now empty.
    EXPECT_FALSE(cfg().ExecuteConfig("logLevel 1"));
    EXPECT_TRUE(log.Has("shutdowning config..."));
}

}  // namespace
