/*
 * Drives the in-game log console end to end: a test harness steps frames and feeds in keys, typed
 * text, taps and wheel turns, and the tests read the resulting state straight from the log
 * manager. Truncation is checked on its own as a plain string function, needing no running engine.
 * The other console tests share a fixture that turns on developer mode and brings up the config,
 * command and console systems in that order. Written lines reach the console's entries when a
 * frame runs, so a test logs first, then steps, then looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/log/HCCommandSystem.h"
#include "framework/log/HCConfigSystem.h"
#include "framework/log/HCConsoleLogItem.h"
#include "framework/log/HCConsoleLogManager.h"
#include "framework/log/HCConsoleLogRecycledListView.h"
#include "framework/log/HCConsoleSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/SceneObject.h"
#include "platform/crypto/Utf.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::Debug;
using platform::KeyCode;
using platform::Utf;

namespace {

// Repeats a whole unit, so n counts characters rather than bytes when the unit is a multi-byte
// UTF-8 sequence.
std::string Repeat(const std::string& unit, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += unit;
    return s;
}

TEST(ConsoleTruncation, MessageAndStackShareTheLimitWithoutSplittingCharacters) {
    struct Case {
        const char* what;
        std::string message, stack;
        std::string wantMessage, wantStack;
    };
    // Four bytes in UTF-8 but a surrogate pair in UTF-16, which is how the limit is counted.
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    // The marker counts towards the limit of 10000: it is 11 units on a message and 12 on a stack,
    // whose marker ends in a newline. A long message alone keeps 9989 units, as 9989 + 11 = 10000.
    // When one side is short, the other gets what is left: 3000 for the message leaves 7000, so
    // the stack keeps 6988 + 12. When both are long, each gets 5000, giving 4989 + 11 and 4988 +
    // 12.
    const Case cases[] = {
        {"long message alone", Repeat("m", 20000), "", Repeat("m", 9989) + "<truncated>", ""},
        {"short message, long stack", Repeat("m", 3000), Repeat("s", 8000), Repeat("m", 3000),
         Repeat("s", 6988) + "<truncated>\n"},
        {"long message, short stack", Repeat("m", 8000), Repeat("s", 3000), Repeat("m", 6989) + "<truncated>",
         Repeat("s", 3000)},
        {"both long", Repeat("m", 6000), Repeat("s", 6000), Repeat("m", 4989) + "<truncated>",
         Repeat("s", 4988) + "<truncated>\n"},
        {"fits", Repeat("m", 5000), Repeat("s", 5000), Repeat("m", 5000), Repeat("s", 5000)},
        // The cut at 9989 units falls inside a surrogate pair: the pair goes whole.
        {"surrogate pair at the cut", "mm" + Repeat(emoji, 5000), "",
         "mm" + Repeat(emoji, 4993) + "<truncated>", ""},
        {"UTF-8 sequences stay whole", Repeat("\xC3\xA9", 20000), "",
         Repeat("\xC3\xA9", 9989) + "<truncated>", ""},
    };
    for (const Case& c : cases) {
        // Truncate edits both strings in place, so it gets copies and the table stays const.
        std::string message = c.message, stack = c.stack;
        HCConsoleLogManager::Truncate(message, stack, 10000);
        EXPECT_EQ(message, c.wantMessage) << c.what;
        EXPECT_EQ(stack, c.wantStack) << c.what;
        EXPECT_TRUE(Utf::IsValidUtf8(message)) << c.what;
        // An upper bound, not an equality: in the surrogate case 2 + 4993 * 2 + 11 gives 9999, one
        // unit short of the limit.
        EXPECT_LE(Utf::Utf16Length(message) + Utf::Utf16Length(stack), 10000u) << c.what;
    }
}

class Console : public ::testing::Test {
protected:
    // Developer mode and the templates come before InitConsoleSystem, which has to find them in
    // place to build a console. The closing frame lets the new objects settle before a test
    // touches them.
    void SetUp() override {
        platform::DeveloperMode::SetEnabled(true);
        HCConsoleSystem::RegisterTemplates();
        HCConfigSystem::Instance()->InitConfigSystem();
        HCCommandSystem::Instance()->InitCommandSystem();
        HCConsoleSystem::Instance()->InitConsoleSystem();
        h.Step();
    }
    // The hooks are static and would outlast this test's console, so they are emptied here, while
    // the harness member is still alive.
    void TearDown() override { HCCommandSystem::SetConsoleHooks({}); }

    // Looks the manager up on each call instead of caching it, because a command may destroy it.
    // Once that has happened this must not be called again, since the result is dereferenced.
    HCConsoleLogManager& console() {
        HCConsoleLogManager* m = HCConsoleSystem::Instance()->logManager.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    platform::InputField& field() { return *console().commandInputField; }
    // Types at the current focus, so the window has to be open and the command line focused; call
    // Open first.
    void Enter(const std::string& text) {
        h.Type(text);
        h.PressKey(KeyCode::Return);
    }
    void Open() {
        // The key toggles the window, so pressing it while the window is visible would close it.
        // The check makes Open harmless to repeat.
        if (!console().isLogWindowVisible) h.PressKey(KeyCode::BackQuote);
        h.Step(2);  // the command line takes focus a frame after the window shows
    }

    testing_support::Harness h;
};

TEST_F(Console, KeepsTheNewestLinesUpToItsCapAndClearingFreesThem) {
    for (int i = 0; i < 20000; ++i) Debug::Log("line " + std::to_string(i));
    h.Step();
    HCConsoleLogManager& c = console();
    ASSERT_EQ(c.logEntries.size(), 10000u);
    EXPECT_EQ(c.logEntries.front().logString, "line 10000");
    EXPECT_EQ(c.logEntries.back().logString, "line 19999");
    ASSERT_EQ(c.RowCount(), 10000);
    EXPECT_EQ(c.EntryAtRow(0).logString, "line 10000");

    // Lines from another thread arrive on the next frame, after the ones before them.
    std::thread([] { Debug::LogWarning("from a worker"); }).join();
    h.Step();
    EXPECT_EQ(c.logEntries.back().logString, "from a worker");
    EXPECT_EQ(c.EntryAtRow(c.RowCount() - 1).logString, "from a worker");

    Open();
    // Pooled and shown views are added together, so idle views cannot hide growth. With 10000
    // rows, a bound of 40 shows that views are reused rather than made per row.
    EXPECT_LE(c.pooledLogItems.size() + c.recycledListView->logItemsAtIndices.size(), 40u)
        << "views only for the rows in view";
    ASSERT_TRUE(HCCommandSystem::Instance()->ExecuteCommand("clear"));
    h.Step();
    EXPECT_EQ(c.RowCount(), 0);
    EXPECT_TRUE(c.logEntries.empty());
    EXPECT_TRUE(c.recycledListView->logItemsAtIndices.empty());
    // A fresh line must land in row 0, which shows that clearing also reset the row numbering and
    // that the console still receives lines.
    Debug::Log("after clearing");
    h.Step();
    ASSERT_EQ(c.RowCount(), 1);
    EXPECT_EQ(c.EntryAtRow(0).logString, "after clearing");
}

TEST_F(Console, BackquoteTogglesTheWindowAndItsTouches) {
    HCConsoleLogManager& c = console();
    // Records every notification in order, so a missing, repeated or swapped one shows up in the
    // final comparison.
    std::vector<bool> masterInput;
    c.onMasterInput += [&](bool gameMayTakeInput) { masterInput.push_back(gameMayTakeInput); };
    EXPECT_FALSE(c.isLogWindowVisible);
    EXPECT_FALSE(c.logWindowCanvasGroup->blocksRaycasts);
    Open();
    EXPECT_TRUE(c.isLogWindowVisible);
    EXPECT_TRUE(c.logWindowCanvasGroup->blocksRaycasts);
    EXPECT_TRUE(field().isFocused());
    // Typed text takes a different path from a key press here: the character is filtered out of
    // the field, and the window stays open.
    h.Type("a`b");
    EXPECT_EQ(field().text(), "ab") << "the backquote is never typed";
    h.PressKey(KeyCode::BackQuote);
    EXPECT_FALSE(c.isLogWindowVisible);
    EXPECT_FALSE(field().isFocused());
    // Opening reports false and closing reports true, once each. A third value would mean the
    // typed backquote had toggled the window as well.
    EXPECT_EQ(masterInput, (std::vector<bool>{false, true}));
}

TEST_F(Console, ConfigValuesSetFromTheCommandLineReadBack) {
    Open();
    // The key is matched without regard to case, while the reply further down uses the declared
    // spelling, logLevel.
    Enter("LOGLEVEL 2");
    EXPECT_EQ(HCConfigSystem::Instance()->logLevel.intValue, 2);
    EXPECT_EQ(field().text(), "") << "Return empties the line";
    EXPECT_TRUE(field().isFocused()) << "and keeps it for the next command";
    // A key with no value asks for the current one, and the answer arrives as an ordinary log
    // line.
    Enter("logLevel");
    bool shown = false;
    // Searches all the entries, so the check does not depend on the answer being the newest line.
    for (const HCConsoleLogEntry& e : console().logEntries) shown |= e.logString == "logLevel is 2";
    EXPECT_TRUE(shown);

    Enter("no such thing");
    EXPECT_EQ(console().logEntries.back().logString, "unknown command 'no such thing'");
}

TEST_F(Console, HistoryGoesUpAndDownAndKeepsWhatWasBeingTyped) {
    Open();
    h.PressKey(KeyCode::UpArrow);
    EXPECT_EQ(field().text(), "") << "no history yet";
    // Three submissions leave two history entries, listcmd and then listcfg, because the second
    // listcmd equals the newest entry.
    Enter("listcmd");
    Enter("listcmd");
    Enter("listcfg");
    EXPECT_EQ(console().commandHistory.Count(), 2) << "a repeat of the newest is kept once";
    h.PressKey(KeyCode::DownArrow);
    EXPECT_EQ(field().text(), "") << "Down while not browsing does nothing";
    // The first Up has to set this text aside, as browsing overwrites the field. The walk is then
    // listcfg, listcmd, listcmd again at the oldest end, listcfg, and finally half.
    h.Type("half");
    h.PressKey(KeyCode::UpArrow);
    EXPECT_EQ(field().text(), "listcfg");
    h.PressKey(KeyCode::UpArrow);
    EXPECT_EQ(field().text(), "listcmd");
    h.PressKey(KeyCode::UpArrow);
    EXPECT_EQ(field().text(), "listcmd") << "stops at the oldest";
    h.PressKey(KeyCode::DownArrow);
    EXPECT_EQ(field().text(), "listcfg");
    h.PressKey(KeyCode::DownArrow);
    EXPECT_EQ(field().text(), "half") << "past the newest, the unfinished line comes back";
}

TEST_F(Console, TabCompletesCommandsThenConfigKeys) {
    Open();
    h.Type("cop");
    h.PressKey(KeyCode::Tab);
    EXPECT_EQ(field().text(), "copylog");
    // Empties the field so that the next prefix stands alone instead of following the completed
    // word.
    field().SetText("");
    h.Type("ferrinT");
    h.PressKey(KeyCode::Tab);
    EXPECT_EQ(field().text(), "ferrinTimeout");
    field().SetText("");
    h.PressKey(KeyCode::Tab);
    EXPECT_EQ(field().text(), "") << "nothing typed, nothing completed";
}

TEST_F(Console, ACommandRunsAfterTheFieldIsDoneAndMayCloseOrDestroyTheConsole) {
    Open();
    // A starting value the field never holds, so an empty string afterwards proves that the
    // handler really ran.
    std::string seenInField = "unset";
    HCCommandSystem::Instance()->AddCommand("close", "", [&](const std::vector<std::string>&) {
        seenInField = field().text();
        console().HideLogWindow();
    });
    Enter("close");
    EXPECT_EQ(seenInField, "") << "the line was emptied before the command ran";
    EXPECT_FALSE(console().isLogWindowVisible);
    EXPECT_FALSE(field().isFocused());

    Open();
    // Destroys the object that owns the manager while the submitted command is still running, so
    // nothing after the handler may touch the manager or its field.
    HCCommandSystem::Instance()->AddCommand("gone", "", [](const std::vector<std::string>&) {
        platform::DestroyImmediate(&HCConsoleSystem::Instance()->logManager->owner());
    });
    Enter("gone");
    // Several frames give any leftover callback or deferred focus change the chance to run against
    // the destroyed console.
    h.Step(3);
    // The handle turns false once its target is destroyed, so it can be tested directly where
    // console() could not be used.
    EXPECT_FALSE(HCConsoleSystem::Instance()->logManager);
    Debug::Log("nobody listens");
    h.Step();
}

TEST_F(Console, LinesAreShownAsWrittenAndARowClickExpandsIt) {
    Debug::Log("<color=red>not markup</color>");
    Debug::Write(platform::LogType::Error, "with a stack");
    for (int i = 0; i < 5; ++i) Debug::Log("after " + std::to_string(i));
    h.Step();
    Open();
    HCConsoleLogManager& c = console();
    HCConsoleLogRecycledListView& list = *c.recycledListView;
    // Seven lines were logged and all must have views, because the checks below index rows
    // directly.
    ASSERT_GE(list.logItemsAtIndices.size(), 7u);
    HCConsoleLogItem* first = list.logItemsAtIndices[0].get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->logText->supportRichText);
    EXPECT_EQ(first->logText->text(), "<color=red>not markup</color>");

    // Five plain lines follow the error, so it is sixth from the end: with 7 rows, 7 - 6 gives row
    // 1.
    int row = c.RowCount() - 6;  // the error, which has a stack trace
    HCConsoleLogItem* error = list.logItemsAtIndices[row].get();
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(c.EntryAtRow(row).stackTrace.empty());
    // Taken before the tap as the reference for both expanding and collapsing. Positions fall
    // going down the list, so an expanded row lowers this value by exactly the added height.
    float below = list.logItemsAtIndices[row + 1]->rectTransform->anchoredPosition().y;
    h.Tap(error->rectTransform->screenRect().center());
    EXPECT_EQ(list.indexOfSelectedLogEntry, row);
    EXPECT_GT(list.deltaHeightOfSelectedLogEntry, 0);
    ASSERT_TRUE(list.GetSelectedLogItem());
    EXPECT_NE(list.GetSelectedLogItem()->logText->text().find('\n'), std::string::npos)
        << "message and stack";
    EXPECT_FLOAT_EQ(list.logItemsAtIndices[row + 1]->rectTransform->anchoredPosition().y,
                    below - list.deltaHeightOfSelectedLogEntry);

    // With a row selected, copying takes that row's shown text.
    c.CopyLog();
    EXPECT_EQ(platform::Device::clipboard(), list.GetSelectedLogItem()->ShownText());

    h.Tap(list.GetSelectedLogItem()->rectTransform->screenRect().center());
    // INT_MAX stands for no selection, leaving 0 free to mean the first row.
    EXPECT_EQ(list.indexOfSelectedLogEntry, INT_MAX) << "a second click collapses it";
    EXPECT_FLOAT_EQ(list.logItemsAtIndices[row + 1]->rectTransform->anchoredPosition().y, below);
}

TEST_F(Console, TheWheelScrollsTheLogAndLetsItStopFollowing) {
    // Enough lines to overflow the viewport, as there is nothing to scroll otherwise.
    for (int i = 0; i < 200; ++i) Debug::Log("line " + std::to_string(i));
    h.Step();
    Open();
    HCConsoleLogManager& c = console();
    platform::ScrollRect& scroll = *c.logItemsScrollRect;
    EXPECT_TRUE(c.snapToBottom);
    // A normalized position of 0 is the bottom and larger values lie further up, so following the
    // log means staying at 0.
    EXPECT_LE(scroll.verticalNormalizedPosition(), 0.000001f);
    platform::Vec2 over = c.recycledListView->viewportTransform->screenRect().center();
    h.Scroll(over, 3);
    h.Step();
    EXPECT_FALSE(c.snapToBottom);
    float at = scroll.verticalNormalizedPosition();
    EXPECT_GT(at, 0);
    Debug::Log("one more");
    h.Step(2);
    EXPECT_GT(scroll.verticalNormalizedPosition(), 0) << "a reader is not pulled to the end";
    // Far more than the 3 scrolled up, so the view is sure to reach the end, where following
    // resumes.
    h.Scroll(over, -100);
    h.Step();
    EXPECT_TRUE(c.snapToBottom) << "back at the end, it follows again";
}

// Unlike the fixture, this never enables developer mode, nor does it start the config and command
// systems. Initialising must then leave the manager unset, and the toggle key must not create one.
TEST(ConsoleSwitch, OffMeansNoConsole) {
    testing_support::Harness h;
    HCConsoleSystem::RegisterTemplates();
    HCConsoleSystem::Instance()->InitConsoleSystem();
    h.PressKey(KeyCode::BackQuote);
    EXPECT_FALSE(HCConsoleSystem::Instance()->logManager);
}

}  // namespace
