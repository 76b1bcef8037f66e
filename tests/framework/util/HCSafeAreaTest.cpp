/*
 * Checks how interface elements are moved into the device's safe area on a simulated screen.
 * GetSafeAreaAnchor turns the pixel rectangle into fractions of the screen, ApplySafeArea shifts
 * an element's edges according to its anchors, and HCDoNotSafeArea cancels the shift for a nested
 * element. Rectangles are compared in canvas units, so pixel insets are multiplied by kUnit first.
 * The safe area override is static and has to be cleared after each test.
 */
#include "framework/util/HCSafeArea.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::Rect;
using platform::RectTransform;
using platform::Vec2;

namespace {

// A 1080 x 2400 screen whose safe area leaves 60 pixels at the bottom and 120 at the top, under
// a canvas of the popup design (750 wide: the canvas is 750 x 1666.67 units).
class SafeArea : public ::testing::Test {
protected:
    SafeArea() {
        platform::Device::OverrideSafeArea(Rect{0, 60, 1080, 2220});
        canvas = h.scene().CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        auto* scaler = canvas->AddComponent<platform::CanvasScaler>();
        scaler->referenceResolution = {750, 1624};
        // Zero scales by width alone: 1080 / 750 = 1.44 pixels a unit, whatever the height.
        scaler->matchWidthOrHeight = 0;
        canvas->AddComponent<RectTransform>();
    }
    ~SafeArea() override { platform::Device::OverrideSafeArea(std::nullopt); }

    RectTransform* Element(platform::SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax) {
        RectTransform* r = RectTransform::Create(parent, "Element");
        r->SetAnchors(anchorMin, anchorMax);
        // An element anchored to a point needs a size of its own. A stretched one takes its size
        // from the parent, and a zero sizeDelta makes it fill the parent exactly.
        r->sizeDelta = anchorMin == anchorMax ? Vec2{200, 100} : Vec2{};
        return r;
    }
    static constexpr float kUnit = 750.0f / 1080.0f;  // canvas units per pixel

    testing_support::Harness h{1080, 2400};
    platform::SceneObject* canvas = nullptr;
};

TEST_F(SafeArea, AnchorIsTheSafeAreaWithTheTopCapped) {
    auto a = HCSafeArea::GetSafeAreaAnchor();
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->anchorMin.y, 60.0f / 2400);
    // The area ends at 60 + 2220 = 2280, or 0.95 of the height. That is below the cap of 1594 /
    // 1624, about 0.98, so the cap changes nothing here.
    EXPECT_FLOAT_EQ(a->anchorMax.y, 2280.0f / 2400);
    // This area reaches the very top, so its 1.0 is cut down to the cap. Sideways there is no cap:
    // 10 + 1060 = 1070 of 1080.
    platform::Device::OverrideSafeArea(Rect{10, 0, 1060, 2400});
    a = HCSafeArea::GetSafeAreaAnchor();
    EXPECT_FLOAT_EQ(a->anchorMin.x, 10.0f / 1080);
    EXPECT_FLOAT_EQ(a->anchorMax.x, 1070.0f / 1080);
    EXPECT_FLOAT_EQ(a->anchorMax.y, 1594.0f / 1624) << "30 of 1624 design units stay free at the top";
    platform::Device::OverrideSafeArea(Rect{0, 0, 0, 0});
    EXPECT_FALSE(HCSafeArea::GetSafeAreaAnchor()) << "a safe area without a size gives no anchor";
}

TEST_F(SafeArea, EachAnchoringMovesTheWantedEdges) {
    // In canvas units the insets are about 83.3 at the top and 41.7 at the bottom.
    const float top = 120 * kUnit, bottom = 60 * kUnit;
    // Y grows upwards, so a top inset is a negative shift. A stretched element moves each edge on
    // its own and changes size, while a point-anchored one moves both corners alike and keeps it.
    // In the middle, the element follows the centre of the remaining space: (41.7 - 83.3) / 2,
    // about 20.8 units down.
    struct Case {
        const char* what;
        Vec2 min, max;
        bool wantBottom;
        Vec2 shiftMin, shiftMax;  // of the element's canvas rectangle corners
    } cases[] = {
        {"stretched", {0, 0}, {1, 1}, false, {0, 0}, {0, -top}},
        {"stretched, bottom too", {0, 0}, {1, 1}, true, {0, bottom}, {0, -top}},
        {"at the top", {0.5f, 1}, {0.5f, 1}, false, {0, -top}, {0, -top}},
        {"at the bottom", {0.5f, 0}, {0.5f, 0}, true, {0, bottom}, {0, bottom}},
        {"at the bottom, bottom not wanted", {0.5f, 0}, {0.5f, 0}, false, {0, 0}, {0, 0}},
        {"in the middle", {0.5f, 0.5f}, {0.5f, 0.5f}, true, {0, (bottom - top) / 2}, {0, (bottom - top) / 2}},
    };
    for (const Case& c : cases) {
        RectTransform* r = Element(canvas, c.min, c.max);
        // Measured before the component is added, as the reference for all the shifts.
        Rect before = r->canvasRect();
        auto* safe = r->gameObject()->AddComponent<HCSafeArea>();
        safe->_vertical_bottom = c.wantBottom;
        safe->ApplySafeArea();
        Rect after = r->canvasRect();
        EXPECT_NEAR(after.x - before.x, c.shiftMin.x, 0.01f) << c.what;
        EXPECT_NEAR(after.y - before.y, c.shiftMin.y, 0.01f) << c.what;
        // The far corner is position plus size, so a wrong change of size shows up here even when
        // the near corner is right.
        EXPECT_NEAR(after.x + after.width - before.x - before.width, c.shiftMax.x, 0.01f) << c.what;
        EXPECT_NEAR(after.y + after.height - before.y - before.height, c.shiftMax.y, 0.01f) << c.what;
        safe->ApplySafeArea();
        Rect again = r->canvasRect();
        EXPECT_EQ(again, after) << c.what << ": applying twice is applying once";
        // Removed at once, so the next case starts with an empty canvas.
        platform::DestroyImmediate(r->gameObject());
    }
}

TEST_F(SafeArea, HorizontalInsetsByAnchoring) {
    platform::Device::OverrideSafeArea(Rect{90, 0, 900, 2400});  // 90 pixels off each side
    // 90 pixels are 62.5 units. Elements at the left and right edges move inwards by that much; in
    // the centre the two equal insets cancel out.
    const float side = 90 * kUnit;
    struct Case {
        Vec2 anchor;
        float shift;
    } cases[] = {{{0, 0.5f}, side}, {{1, 0.5f}, -side}, {{0.5f, 0.5f}, 0}};
    for (const Case& c : cases) {
        RectTransform* r = Element(canvas, c.anchor, c.anchor);
        float before = r->canvasRect().x;
        auto* safe = r->gameObject()->AddComponent<HCSafeArea>();
        // The area has the full height, but the top cap would still apply, so the top is switched
        // off to leave the horizontal inset alone.
        safe->vertical_top = false;
        safe->ApplySafeArea();
        EXPECT_NEAR(r->canvasRect().x - before, c.shift, 0.01f) << c.anchor.x;
        platform::DestroyImmediate(r->gameObject());
    }
}

TEST_F(SafeArea, ADoNotSafeAreaInsideASafeAreaReachesTheEdgesAgain) {
    RectTransform* outer = Element(canvas, {0, 0}, {1, 1});
    RectTransform* inner = Element(outer->gameObject(), {0, 0}, {1, 1});
    // The inner element's full rectangle, taken before either component exists; it must come back
    // to this after both have run.
    Rect free = inner->canvasRect();
    outer->gameObject()->AddComponent<HCSafeArea>();
    inner->gameObject()->AddComponent<HCDoNotSafeArea>();
    int applied = 0;
    // Subscribed before the step, because the component applies itself when it starts.
    outer->gameObject()->GetComponent<HCSafeArea>()->onApplySafeArea += [&] { ++applied; };
    h.Step();  // both start; the outer one applies to the inner one too
    EXPECT_EQ(applied, 1);
    EXPECT_LT(outer->canvasRect().height, free.height);
    Rect r = inner->canvasRect();
    EXPECT_NEAR(r.y, free.y, 0.01f);
    EXPECT_NEAR(r.height, free.height, 0.01f);
    EXPECT_NEAR(r.width, free.width, 0.01f);
}

TEST_F(SafeArea, NothingHappensWithoutAnAnchorOrACanvas) {
    RectTransform* r = Element(canvas, {0, 0}, {1, 1});
    auto* safe = r->gameObject()->AddComponent<HCSafeArea>();
    Rect before = r->canvasRect();
    // Without an anchor the call must leave both the rectangle and the applied flag untouched.
    safe->ApplySafeArea(std::nullopt, true);
    EXPECT_EQ(r->canvasRect(), before);
    EXPECT_FALSE(safe->isApplySafeAreaVerticalTop);
    // This object has a RectTransform but no canvas above it, and the call ends without marking
    // anything as applied.
    platform::SceneObject* loose = h.scene().CreateObject("Loose");
    loose->AddComponent<RectTransform>();
    auto* outside = loose->AddComponent<HCSafeArea>();
    outside->ApplySafeArea();
    EXPECT_FALSE(outside->isApplySafeAreaHorizontal);
}

}  // namespace
