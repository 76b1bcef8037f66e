/*
 * Drives the console command system through its text input: registering, finding, running,
 * completing and removing commands. A typed line is split at single spaces, its first part selects
 * a command and the rest become the arguments of the handler. Results are checked through the
 * captured log, the clipboard or lists filled by test handlers. The config system has to start
 * first, because its log level decides whether the expected lines are logged.
 */
#include <gtest/gtest.h>

#include "framework/log/HCCommandSystem.h"
#include "framework/log/HCConfigSystem.h"
#include "platform/device/Device.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::LogType;
using testing_support::LogCapture;

namespace {

class CommandSystem : public ::testing::Test {
protected:
    // The level is raised after the config start and before the commands are registered. Clearing
    // the log last drops the startup lines, so tests can compare the whole log exactly.
    void SetUp() override {
        HCConfigSystem::Instance()->InitConfigSystem();
        HCConfigSystem::Instance()->logLevel.Set("2", false);
        cmd().InitCommandSystem();
        log.Clear();
    }
    // The hooks are static and may capture a test's local variables, so they are emptied after
    // each test.
    void TearDown() override { HCCommandSystem::SetConsoleHooks({}); }
    HCCommandSystem& cmd() { return *HCCommandSystem::Instance(); }

    testing_support::Harness harness;
    LogCapture log;
};

TEST_F(CommandSystem, BuiltInCommandsInOrder) {
    const std::pair<const char*, const char*> expected[] = {
        {"listcfg", "list configs"},
        {"listcmd", "list commands"},
        {"clear", "clear the console"},
        {"copylogs", "copy all logs to clipboard"},
        {"copylog", "copy selected log to clipboard"},
        {"deviceid", "copy device ID to clipboard"},
        {"crash", "test crash"},
    };
    ASSERT_EQ(cmd().commands.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(cmd().commands[i].key, expected[i].first);
        EXPECT_EQ(cmd().commands[i].desc, expected[i].second);
    }
    cmd().PrintCommandList();
    auto lines = log.messages();
    // Seven commands and the closing total make eight lines.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "listcfg             list configs");
    EXPECT_EQ(lines[7], "total 7 commands");
}

TEST_F(CommandSystem, ExecuteFindsTheFirstCommandIgnoringCase) {
    std::vector<std::vector<std::string>> calls;
    cmd().AddCommand("echo", "", [&](const std::vector<std::string>& a) { calls.push_back(a); });
    // Same key in another case, registered later: it stays hidden behind "echo" until that one is
    // removed.
    cmd().AddCommand("ECHO", "", [&](const std::vector<std::string>&) { calls.push_back({"second"}); });
    cmd().AddCommand("silent", "no handler", nullptr);
    struct Case {
        const char* input;
        bool taken;
        std::vector<std::string> args;
    };
    // "echo  a " splits into "echo", "", "a" and "", so the handler gets three arguments. " echo"
    // begins with an empty part, which names no command. A command without a handler counts as not
    // taken.
    const Case cases[] = {
        {"echo", true, {}},
        {"EcHo a b", true, {"a", "b"}},
        {"echo  a ", true, {"", "a", ""}},  // single spaces: empty parts are kept
        {" echo", false, {}},
        {"silent", false, {}},
        {"nosuch x", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(cmd().ExecuteCommand(c.input), c.taken) << c.input;
        if (c.taken)
            EXPECT_EQ(calls, std::vector<std::vector<std::string>>{c.args}) << c.input;
        else
            EXPECT_TRUE(calls.empty()) << c.input;
    }

    // Removal needs the exact key while execution ignores case. "Echo" therefore removes neither
    // entry; after "echo" is removed, typing "echo x" reaches the "ECHO" handler.
    cmd().RemoveCommand("Echo");  // exact keys only
    calls.clear();
    cmd().ExecuteCommand("echo x");
    EXPECT_EQ(calls, std::vector<std::vector<std::string>>{{"x"}});
    cmd().RemoveCommand("echo");
    calls.clear();
    cmd().ExecuteCommand("echo x");
    EXPECT_EQ(calls, std::vector<std::vector<std::string>>{{"second"}});
}

TEST_F(CommandSystem, ListingCommandsReachTheirSystems) {
    EXPECT_TRUE(cmd().ExecuteCommand("LISTCFG"));
    EXPECT_EQ(log.messages().back(), "total 17 configs");
    log.Clear();
    // Words after a command that needs none are ignored.
    EXPECT_TRUE(cmd().ExecuteCommand("listcmd extra words"));
    EXPECT_EQ(log.messages().back(), "total 7 commands");
}

TEST_F(CommandSystem, ConsoleCommandsForwardOnceTheConsoleIsThere) {
    EXPECT_TRUE(cmd().ExecuteCommand("clear"));  // no console yet: nothing to do
    std::vector<std::string> calls;
    // The hooks are given in the order clear, copy all logs, copy the selected log; swapping two
    // would send a command to the wrong one.
    HCCommandSystem::SetConsoleHooks({[&] { calls.push_back("clear"); }, [&] { calls.push_back("copylogs"); },
                                      [&] { calls.push_back("copylog"); }});
    for (const char* c : {"clear", "copylogs", "CopyLog"}) EXPECT_TRUE(cmd().ExecuteCommand(c));
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "copylogs", "copylog"}));
}

TEST_F(CommandSystem, CrashIsLoggedAsAnExceptionWithItsStack) {
    // The handler throws, yet the command still counts as taken: the exception ends up as one log
    // line and does not reach the caller.
    EXPECT_TRUE(cmd().ExecuteCommand("crash"));
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Exception);
    EXPECT_EQ(lines[0].message, "std::runtime_error: crash test");
    EXPECT_FALSE(lines[0].stackTrace.empty());
    // The frame loop goes on.
    harness.Step();
    EXPECT_TRUE(cmd().ExecuteCommand("listcmd"));
}

TEST_F(CommandSystem, DeviceIdGoesToTheLogAndTheClipboard) {
    // Emptied first, so an id found there afterwards must come from the command.
    platform::Device::SetClipboard("");
    EXPECT_TRUE(cmd().ExecuteCommand("DeviceId extra words"));
    std::string id = platform::Device::deviceUniqueIdentifier();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(platform::Device::clipboard(), id);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Saved UUID : " + id, "Device ID is " + id,
                                                        "Copied device ID to clipboard successfully"}));
}

TEST_F(CommandSystem, AutoCompleteSortsAndListsCandidates) {
    struct Case {
        const char* typed;
        const char* completion;
        std::vector<std::string> listed;
    };
    // Candidates are sorted, so "copylog" is offered before "copylogs" although it was registered
    // after it. They are listed only when there is more than one; a single match is just returned,
    // and no match gives an empty string.
    const Case cases[] = {
        {"cop", "copylog", {"\tcopylog", "\tcopylogs"}},
        {"LIST", "listcfg", {"\tlistcfg", "\tlistcmd"}},
        {"cr", "crash", {}},
        {"copylogs", "copylogs", {}},
        {"x", "", {}},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(cmd().GetAutoCompleteCommand(c.typed), c.completion) << c.typed;
        EXPECT_EQ(log.messages(), c.listed) << c.typed;
    }
}

TEST_F(CommandSystem, ShutdownEmptiesTheList) {
    cmd().ShutdownCommandSystem();
    EXPECT_TRUE(cmd().commands.empty());
    // With the list empty even a built-in command is no longer found.
    EXPECT_FALSE(cmd().ExecuteCommand("listcmd"));
    EXPECT_TRUE(log.Has("shutdowning command..."));
}

}  // namespace
