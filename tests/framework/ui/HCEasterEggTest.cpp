/*
 * Exercises the developer menu through a small menu class of its own: when it may appear, how its
 * buttons are stacked and shown, and what its confirm and field popups do when they are answered.
 * The menu is a singleton reached through Instance(), and the developer mode decides whether any
 * of it opens, so the tests that need it turn the mode on first. Popups that are open are kept in
 * a list on the menu, which the tests check after closing.
 */
#include "framework/ui/HCEasterEgg.h"

#include <gtest/gtest.h>

#include "platform/core/DeveloperMode.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using namespace platform;

namespace {

// The base takes the menu class as its template argument, so Instance() returns this type and the
// tests can reach its fields.
class TestMenu : public HCEasterEgg<TestMenu> {
    JB_COMPONENT(TestMenu)
public:
    int clicks = 0;
    bool showSecond = false;
    void AppendEasterEggButtons() override {
        AddButton("First", [this] { ++clicks; });
        // Has no click action; it exists for its show condition, which the tests switch through
        // showSecond.
        AddButton("Second", nullptr, [this] { return showSecond; });
    }
};

class FrameworkMenu : public ::testing::Test {
protected:
    // The templates have to be registered before menu() is first called, since the menu builds its
    // views from them.
    void SetUp() override { HCEasterEggTemplates::Register(); }
    TestMenu& menu() { return *TestMenu::Instance(); }
    void TapOn(SceneObject& o) { h.Tap(o.GetComponent<RectTransform>()->screenRect().center()); }

    testing_support::Harness h;
};

// Relies on the developer mode being off when the test starts. Showing the menu is then ignored,
// and ShowConfirmPopup gives null, so callers must check its result.
TEST_F(FrameworkMenu, StaysHiddenWithoutTheDeveloperSwitch) {
    menu().ShowEasterEggContentPopup();
    EXPECT_FALSE(menu()._showEasterEggPopup);
    EXPECT_FALSE(menu().easterEggCanvasObject->activeSelf());
    EXPECT_EQ(menu().ShowConfirmPopup("t", "c", false, nullptr), nullptr);
}

TEST_F(FrameworkMenu, ButtonsStackNewestFirstAndShowWhenAllowed) {
    DeveloperMode::SetEnabled(true);
    menu().ShowEasterEggContentPopup();
    h.Step();
    ASSERT_EQ(menu().curEasterEggButtons.size(), 2u);
    SceneObject& content = *menu().easterEggScrollRect->content->gameObject();
    // The list keeps the order of adding while the view is reversed: index 1, the newer button, is
    // child 0.
    EXPECT_EQ(content.children()[0], &menu().curEasterEggButtons[1]->owner()) << "the newest on top";
    EXPECT_FALSE(menu().curEasterEggButtons[1]->owner().activeSelf()) << "its canShowFunc says no";
    EXPECT_EQ(menu().curEasterEggButtons[0]->owner().Find("TX_BUTTON")->GetComponent<Text>()->text(),
              "First");
    TapOn(menu().curEasterEggButtons[0]->owner());
    EXPECT_EQ(menu().clicks, 1);
    menu().showSecond = true;
    // Reads the show condition again; the button was hidden while the flag was false.
    menu().curEasterEggButtons[1]->CheckShowButton();
    EXPECT_TRUE(menu().curEasterEggButtons[1]->owner().activeSelf());
}

TEST_F(FrameworkMenu, ConfirmCopiesBeforeClosingAndEmptyTextsHideTheirViews) {
    DeveloperMode::SetEnabled(true);
    std::string clipboardWhenClosed;
    // The true asks for a copy button, which puts the content on the clipboard. The callback
    // records the clipboard as it runs, so finding the id there proves that the copy came first.
    HCEasterEggPopup* popup = menu().ShowConfirmPopup("Device", "id-1234", true,
                                                      [&] { clipboardWhenClosed = Device::clipboard(); });
    ASSERT_NE(popup, nullptr);
    h.Step();
    EXPECT_TRUE(menu()._showEasterEggPopup) << "a confirm shows the canvas";
    EXPECT_EQ(popup->buttonText->text(), "COPY");
    TapOn(*popup->okButton->gameObject());
    EXPECT_EQ(clipboardWhenClosed, "id-1234");
    // The popup leaves the list with the tap, before another frame has run.
    EXPECT_TRUE(menu().showEasterEggPopups.empty());
    h.Step();

    HCEasterEggPopup* bare = menu().ShowConfirmPopup("Only a title", "", false, nullptr);
    h.Step();
    EXPECT_EQ(bare->buttonText->text(), "CONFIRM");
    // With no content, the scroll view and the gap that would part it from the title are both
    // hidden.
    EXPECT_FALSE(bare->contentScrollViewLayout->gameObject()->activeSelf());
    EXPECT_FALSE(bare->titleNContentGap->activeSelf());
    // Hiding the menu closes the popups that are still open as well.
    menu().HideEasterEggContentPopup();
    h.Step();
    EXPECT_TRUE(menu().showEasterEggPopups.empty());
    EXPECT_FALSE(menu().easterEggCanvasObject->activeSelf());
}

TEST_F(FrameworkMenu, SendCollectsEveryFieldByItsKey) {
    DeveloperMode::SetEnabled(true);
    menu().ShowEasterEggContentPopup();
    std::map<std::string, std::string> sent;
    HCEasterEggPopup* popup = menu().ShowFieldSendPopup(
        "Report", "what happened", {{"user", "User", "kim", ""}, {"note", "", "", "type here"}},
        [&](const std::map<std::string, std::string>& v) { sent = v; });
    ASSERT_NE(popup, nullptr);
    h.Step();
    ASSERT_EQ(popup->inputFields.size(), 2u);
    EXPECT_EQ(popup->inputFields[0]->keyText->text(), "User");
    EXPECT_EQ(popup->inputFields[1]->keyText->text(), "note") << "the key when there is no key text";
    EXPECT_EQ(popup->inputFields[1]->placeholderText->text(), "type here");
    // The tap puts the focus on the second field, so the typed text goes there. The first field is
    // left alone and sends its starting value "kim".
    TapOn(*popup->inputFields[1]->valueInputField->gameObject());
    h.Type("broke");
    TapOn(*popup->okButton->gameObject());
    EXPECT_EQ(sent, (std::map<std::string, std::string>{{"user", "kim"}, {"note", "broke"}}));
    EXPECT_TRUE(menu().showEasterEggPopups.empty());
}

}  // namespace
