/*
 * Drives the EasterEggDemo menu directly through AddMessage, to check the limit on kept messages,
 * and through taps on a headless display, to check what its buttons do. For a tap, a frame draws
 * the menu, the button is looked up by its text in the list of controls, and the press leads to a
 * new entry in _msgList. The touch lock image is followed alongside: active while the menu is
 * open, inactive before and after.
 */
#include "brimwell/EasterEgg/EasterEgg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/gui/GuiWidgets.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/render/Display.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/Harness.h"

using Brimwell::EasterEgg::EasterEgg;
using Brimwell::EasterEgg::EasterEggDemo;
using namespace platform;

namespace {

TEST(EasterEggMessages, TheNewestFiftyAreKept) {
    testing_support::Harness h;
    auto* menu = h.scene().CreateObject("Menu")->AddComponent<EasterEggDemo>();
    for (int i = 0; i < 51; ++i) menu->AddMessage("m" + std::to_string(i), EasterEgg::MsgType::Normal);
    ASSERT_EQ(menu->_msgList.size(), 50u);
    // The messages run from m0 to m50, one over the limit of 50, so m0 goes and m1 becomes the
    // front.
    EXPECT_EQ(menu->_msgList.front().second, "m1") << "the 51st pushed out the oldest";
    EXPECT_EQ(menu->_msgList.back().second, "m50");
}

// The test menu on a headless display, pressed by taps.
TEST(EasterEggDemoPanel, ButtonsAddTheirMessagesAndATextFieldButtonTakesTheText) {
    DisplayOptions options;
    options.headless = true;
    options.width = 750;
    options.height = 1334;
    ASSERT_TRUE(Display::Open(options));
    {
        // The harness lives in this block so that it and its scene are gone before Display::Close
        // below.
        testing_support::Harness h;
        ASSERT_TRUE(ImmediateGui::Attach(h.engine()));
        SceneObject* canvas = h.scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* menu = canvas->CreateChild("Menu")->AddComponent<EasterEggDemo>();
        ASSERT_TRUE(menu->_touchLockImage) << "a touch lock under the canvas";
        EXPECT_FALSE(menu->_touchLockImage->owner().activeSelf());
        menu->ShowEasterEggButton();
        EXPECT_TRUE(menu->_touchLockImage->owner().activeSelf());
        h.Step();
        // Taps the first control with exactly this text. False means there is none, so ASSERT_TRUE
        // on the result stops the test at a missing button.
        auto press = [&](const std::string& text) {
            for (const GuiWidgets::Control& c : GuiWidgets::controls())
                if (c.text == text) {
                    h.Tap(c.screenRect.center());
                    return true;
                }
            return false;
        };
        ASSERT_TRUE(press("ButtonTest Warning 1"));
        ASSERT_EQ(menu->_msgList.size(), 1u);
        EXPECT_EQ(menu->_msgList[0],
                  std::make_pair(EasterEgg::MsgType::Warning, std::string("Click ButtonTest Warning 1.")));
        menu->_stringToEdit = "hello";
        ASSERT_TRUE(press("TextFieldButton Test 1"));
        EXPECT_EQ(menu->_msgList.back().second, "Click TextFieldButton Test 1 = hello");
        EXPECT_EQ(menu->_stringToEdit, "") << "the field is emptied";
        ASSERT_TRUE(press("CLOSE"));
        EXPECT_FALSE(menu->isOpen());
        EXPECT_FALSE(menu->_touchLockImage->owner().activeSelf());
        // One more frame is run after closing, so that the list of controls can come out empty.
        h.Step();
        EXPECT_TRUE(GuiWidgets::controls().empty());
    }
    Display::Close();
}

}  // namespace
