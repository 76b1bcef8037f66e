/*
 * Taps and sets a switch and checks its state, its knob and its colours. A change of state moves
 * the knob at once by its anchors, while the colours fade over a short time, so the tests step the
 * harness before they compare final colours. The fixture records each onValueChanged event, which
 * shows which changes are announced.
 */
#include "framework/ui/HCUISwitchButton.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::Color;

namespace {

class Switch : public ::testing::Test {
protected:
    // Builds a canvas with a track and a knob inside it. The listener is added after the parts are
    // set, and a frame runs before the tests begin.
    Switch() {
        platform::SceneObject* canvas = h.scene().CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::RectTransform>();
        platform::RectTransform* track = platform::RectTransform::Create(canvas, "Switch");
        track->SetSize({120, 60});
        background = track->gameObject()->AddComponent<platform::Image>();
        platform::RectTransform* knob = platform::RectTransform::Create(track->gameObject(), "Knob");
        knob->SetSize({50, 50});
        handle = knob->gameObject()->AddComponent<platform::Image>();
        sw = track->gameObject()->AddComponent<HCUISwitchButton>();
        sw->SetHandle(handle);
        sw->SetBackground(background);
        sw->onValueChanged += [this](bool on) { events.push_back(on); };
        h.Step();
    }
    void Click() { h.Tap(background->rectTransform()->screenRect().center()); }

    testing_support::Harness h;
    platform::Image* background = nullptr;
    platform::Image* handle = nullptr;
    HCUISwitchButton* sw = nullptr;
    std::vector<bool> events;
};

TEST_F(Switch, ClicksFlipItAndMoveTheKnob) {
    EXPECT_EQ(handle->color, sw->handleOffColor());
    // Anchors at x = 0 put the knob at the off end, and at x = 1 at the on end.
    EXPECT_EQ(handle->rectTransform()->anchorMin.x, 0);
    Click();
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(handle->rectTransform()->anchorMax.x, 1);
    // Long enough for the fade to end, so the colours can be compared exactly.
    h.StepSeconds(0.2);
    EXPECT_EQ(handle->color, sw->handleOnColor());
    EXPECT_EQ(background->color, sw->backgroundOnColor());
    Click();
    EXPECT_EQ(events, (std::vector<bool>{true, false}));

    sw->SetInteractable(false);
    Click();
    EXPECT_FALSE(sw->isOn()) << "a switch that does not take clicks stays as it is";
}

TEST_F(Switch, SettingWithoutNotifyFadesAndRaisesNothing) {
    sw->SetIsOnWithoutNotify(true);
    EXPECT_EQ(handle->rectTransform()->anchorMin.x, 1);
    // Three frames are too few for the fade, so the colour lies between the off and the on colour.
    h.Step(3);
    EXPECT_NE(handle->color, sw->handleOnColor()) << "still fading";
    EXPECT_NE(handle->color, sw->handleOffColor());
    h.StepSeconds(0.2);
    EXPECT_EQ(handle->color, sw->handleOnColor());
    EXPECT_TRUE(events.empty());
    // SetIsOn does announce changes, but the switch is already on, so there is none to announce.
    sw->SetIsOn(true);
    EXPECT_TRUE(events.empty()) << "the same state changes nothing";
}

TEST_F(Switch, AColourWithinTheThresholdChangesNothing) {
    // Red is painted on by hand as a marker: any redraw by the switch would replace it. A
    // difference of 0.000001 in one channel leaves it in place, while black is a real change and
    // is drawn without waiting for a frame.
    handle->color = Color::red();
    Color off = sw->handleOffColor();
    sw->SetHandleOffColor({off.r + 1e-6f, off.g, off.b, off.a});
    EXPECT_EQ(handle->color, Color::red());
    sw->SetHandleOffColor(Color::black());
    EXPECT_EQ(handle->color, Color::black()) << "a real change redraws at once";
}

}  // namespace
