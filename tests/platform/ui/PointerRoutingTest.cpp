/*
 * Checks which interface element receives a touch, when a touch counts as a click, and how toggles
 * in a group affect each other. Each test lays out boxes on one or more canvases, sends touches
 * through the harness and steps frames so that the interface handles them. Buttons write their
 * names into a shared list when clicked, so its content and order show who got the touch. Other
 * tests read the state of toggles, or ask UIInput whether the interface has claimed the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIInput.h"
#include "tests/platform/ui/UIFixture.h"

using namespace platform;

namespace {

class PointerRoutingTest : public ::testing::Test, public UIFixture {
protected:
    std::vector<std::string> clicks;

    // The centre is measured from the parent's lower left corner, so a button nested in another
    // one takes coordinates local to that button. The name is captured by value, because the
    // handler runs long after this call has returned.
    Button* AddButton(SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size = {200, 100}) {
        auto* b = AddBox(parent, name, centre, size)->owner().AddComponent<Button>();
        b->onClick += [this, name] { clicks.push_back(name); };
        return b;
    }
};

TEST_F(PointerRoutingTest, TheTopmostElementTakesTheClick) {
    Canvas* low = AddCanvas(0, "Low");
    Canvas* high = AddCanvas(5, "High");
    AddButton(&high->owner(), "high", {300, 300});
    // Created after the high canvas, but its canvas sorts below it.
    AddButton(&low->owner(), "low", {300, 300});
    // In one canvas the later sibling is drawn over the earlier one, a child over its parent.
    AddButton(&low->owner(), "first", {600, 900});
    // Covers x 500 to 700 and y 850 to 950. The child's centre of 50, 50 therefore lands at 550,
    // 900, and the child covers x 520 to 580.
    Button* second = AddButton(&low->owner(), "second", {600, 900});
    AddButton(&second->owner(), "child", {50, 50}, {60, 60});

    harness.Tap({300, 300});
    // Right of the child's edge at 580 but inside both large buttons, so only the order of the
    // siblings decides.
    harness.Tap({620, 910});
    harness.Tap({550, 900});  // the child's centre, inside the second button
    EXPECT_EQ(clicks, (std::vector<std::string>{"high", "second", "child"}));
}

TEST_F(PointerRoutingTest, ClickNeedsReleaseOverThePressedButton) {
    Canvas* c = AddCanvas();
    Button* b = AddButton(&c->owner(), "b", {375, 667});
    Image* image = b->owner().GetComponent<Image>();

    harness.TouchDown({375, 667});
    harness.Step();
    EXPECT_TRUE(b->isPressed());
    EXPECT_LT(image->DrawColor(1).r, 1.f);  // darker while held
    // The button ends at x 475 and y 617, so this point is well outside it. Sliding off releases
    // the pressed look while the finger is still down.
    harness.TouchMove({700, 100});
    harness.Step();
    EXPECT_FALSE(b->isPressed());
    harness.TouchUp({700, 100});
    harness.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(image->DrawColor(1), Color::white());

    // Pressed elsewhere and released over the button is no click either.
    harness.TouchDown({700, 100});
    harness.Step();
    harness.TouchUp({375, 667});
    harness.Step();
    EXPECT_TRUE(clicks.empty());

    harness.Tap({375, 667});
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(PointerRoutingTest, NonInteractableButtonTakesTheTouchButDoesNothing) {
    Canvas* c = AddCanvas();
    AddButton(&c->owner(), "below", {375, 667});
    Button* top = AddButton(&c->owner(), "top", {375, 667});
    // Both buttons cover the same area. If the disabled one let touches through, "below" would
    // show up in the list.
    top->interactable = false;

    harness.TouchDown({375, 667});
    harness.Step();
    EXPECT_TRUE(UIInput::pointerConsumedThisFrame());
    EXPECT_EQ(top->owner().GetComponent<Image>()->DrawColor(1).a, top->colors.disabledColor.a);
    harness.TouchUp({375, 667});
    harness.Step();
    EXPECT_TRUE(clicks.empty());

    // A canvas group above it disables it the same way.
    top->interactable = true;
    // The group sits on the canvas, above both buttons, so neither may click while it is off.
    auto* group = c->owner().AddComponent<CanvasGroup>();
    group->interactable = false;
    harness.Tap({375, 667});
    EXPECT_TRUE(clicks.empty());

    group->interactable = true;
    harness.Tap({375, 667});
    // Only "top" is listed: with the group back on, the lower button is still covered.
    EXPECT_EQ(clicks, std::vector<std::string>{"top"});
}

TEST_F(PointerRoutingTest, GroupThatBlocksNothingLetsTheTouchThrough) {
    Canvas* base = AddCanvas(0, "Base");
    AddButton(&base->owner(), "button", {375, 667});
    Canvas* overlay = AddCanvas(10, "Overlay");
    // Fills the whole 750 x 1334 design area on a canvas sorted above the button's, so every tap
    // meets it first.
    auto* dim = AddBox(&overlay->owner(), "dim", {375, 667}, {750, 1334});
    auto* group = dim->owner().AddComponent<CanvasGroup>();

    harness.Tap({375, 667});
    EXPECT_TRUE(clicks.empty());  // the dimmer swallows it

    // The box is still drawn above the button; it merely stops taking part in the search for the
    // touched element.
    group->blocksRaycasts = false;
    harness.Tap({375, 667});
    EXPECT_EQ(clicks, std::vector<std::string>{"button"});
}

TEST_F(PointerRoutingTest, TouchBegunOnTheInterfaceStaysConsumedUntilItEnds) {
    Canvas* c = AddCanvas();
    AddButton(&c->owner(), "b", {375, 667});

    harness.TouchDown({375, 667});
    harness.Step();
    EXPECT_TRUE(UIInput::IsPointerOverUI());
    EXPECT_TRUE(UIInput::pointerConsumedThisFrame());
    harness.TouchMove({100, 100});  // off the button, still the interface's touch
    harness.Step();
    // The two queries differ: IsPointerOverUI follows the current position, while
    // pointerConsumedThisFrame depends on where the touch began.
    EXPECT_FALSE(UIInput::IsPointerOverUI());
    EXPECT_TRUE(UIInput::pointerConsumedThisFrame());
    harness.TouchUp({100, 100});
    harness.Step();
    // The frame of the release still counts as consumed, so game code that reacts to a release
    // does not act on it. The claim ends one step later.
    EXPECT_TRUE(UIInput::pointerConsumedThisFrame());
    harness.Step();
    EXPECT_FALSE(UIInput::pointerConsumedThisFrame());

    // Begun on the play field, it stays the play field's when it slides over the button.
    harness.TouchDown({100, 100});
    harness.Step();
    EXPECT_FALSE(UIInput::pointerConsumedThisFrame());
    harness.TouchMove({375, 667});
    harness.Step();
    EXPECT_TRUE(UIInput::IsPointerOverUI());
    EXPECT_FALSE(UIInput::pointerConsumedThisFrame());
    harness.TouchUp({375, 667});
    harness.Step();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRoutingTest, ToggleGroupKeepsExactlyOneOn) {
    Canvas* c = AddCanvas();
    auto* group = c->owner().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The centres lie at x 100, 300 and 500 with a width of 150, so the toggles do not overlap
        // and each tap below hits exactly one.
        auto* t = AddBox(&c->owner(), "t" + std::to_string(i), {100.f + 200.f * i, 600}, {150, 80})
                      ->owner()
                      .AddComponent<Toggle>();
        t->SetGroup(group);
        t->onValueChanged +=
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); };
        toggles.push_back(t);
    }
    harness.Step();  // the group starts with none on and turns the first on
    EXPECT_TRUE(toggles[0]->isOn());

    harness.Tap({300, 600});
    // "0+" comes from the group's own choice in the first step. On the tap the old toggle reports
    // off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));
    harness.Tap({300, 600});  // the last one on cannot be clicked off
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[1]});

    // A change from code follows the group's rule too: toggle 1 goes off without a tap.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});

    group->allowSwitchOff = true;
    // Toggle 2 is the one that is on. With switching off allowed, tapping it leaves the group with
    // none.
    harness.Tap({500, 600});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(PointerRoutingTest, CopiedPanelHasItsOwnToggleGroup) {
    Canvas* c = AddCanvas();
    auto proto = SceneObject::CreateTemplate("Tabs");
    // Stretched over the canvas, each copy has the canvas's lower left corner as its own, so tab
    // coordinates can be read as positions on the canvas.
    proto->AddComponent<RectTransform>()->Stretch();
    auto* group = proto->AddComponent<ToggleGroup>();
    for (int i = 0; i < 2; ++i) {
        auto* t = AddBox(proto.get(), "t" + std::to_string(i), {100.f + 200.f * i, 600}, {150, 80})
                      ->owner()
                      .AddComponent<Toggle>();
        // This refers to the prototype's group. Each copy must end up pointing at the group copied
        // along with it, which the last check confirms.
        t->SetGroup(group);
    }
    SceneObject* first = Instantiate(*proto, &c->owner());
    SceneObject* second = Instantiate(*proto, &c->owner());
    second->localPosition = {0, -300, 0};  // its tabs sit 300 pixels lower
    harness.Step();
    auto on = [](SceneObject* tabs, int i) {
        return tabs->Find("t" + std::to_string(i))->GetComponent<Toggle>()->isOn();
    };
    EXPECT_TRUE(on(first, 0) && on(second, 0));

    // The second copy's tabs are at y 600 - 300 = 300, so this point hits its "t1" and misses the
    // first copy, whose tabs stay at 600.
    harness.Tap({300, 300});  // the second copy's second tab
    EXPECT_TRUE(on(second, 1));
    EXPECT_FALSE(on(second, 0));
    // If the copies shared one group, turning on a tab in the second would have turned this one
    // off.
    EXPECT_TRUE(on(first, 0));  // the first copy's group is another group
    EXPECT_FALSE(on(first, 1));
    EXPECT_EQ(second->Find("t1")->GetComponent<Toggle>()->group(), second->GetComponent<ToggleGroup>());
}

}  // namespace
