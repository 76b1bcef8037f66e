#include <gtest/gtest.h>

#include <vector>

#include "framework/util/HCKeyboadInputField.h"
#include "framework/util/HCMobileKeyboardUtility.h"
#include "framework/util/SoftKeyboardHelper.h"
#include "platform/core/Scene.h"
#include "platform/device/SoftKeyboard.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::RectTransform;
using platform::SoftKeyboard;

// A chat-like panel filling a 1080 x 1920 screen under a canvas of the 750-unit design (1.44
// pixels a unit), with its input field along the panel's bottom edge.
TEST(KeyboardHeight, TheFieldRidesAboveTheKeyboardAndComesBack) {
    testing_support::Harness h(1080, 1920);
    platform::SceneObject* canvas = h.scene().CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::CanvasScaler>();
    canvas->AddComponent<RectTransform>();
    RectTransform* panel = RectTransform::Create(canvas, "Panel");
    panel->Stretch();
    RectTransform* field = RectTransform::Create(&panel->owner(), "Field");
    field->SetAnchors({0, 0}, {1, 0});
    field->pivot = {0.5f, 0};
    field->sizeDelta = {0, 80};
    field->owner().AddComponent<platform::InputField>();
    auto* mover = panel->owner().AddComponent<HCKeyboadInputField>();
    auto* watcher = h.scene().CreateObject("Keyboard")->AddComponent<SoftKeyboardHelper>();
    std::vector<int> heard;
    watcher->KeyboardHeightChanged += [&](int height) { heard.push_back(height); };

    h.Step();
    EXPECT_EQ(HCMobileKeyboardUtility::Height(), 0);
    EXPECT_TRUE(heard.empty()) << "no keyboard, nothing to tell";
    EXPECT_FLOAT_EQ(field->screenRect().y, 0);

    // 0.3 of the panel is 576 pixels: the field's bottom edge goes to 800 - 576 from the bottom.
    SoftKeyboard::OverrideHeight(800);
    h.Step(3);
    EXPECT_EQ(heard, (std::vector<int>{800})) << "told once per change";
    EXPECT_TRUE(mover->bVisibleVK);
    EXPECT_NEAR(panel->anchorMin.y, 224.0f / 1920, 1e-6f);
    EXPECT_NEAR(field->screenRect().y, 224, 1e-2f);
    EXPECT_NEAR(panel->screenRect().y + panel->screenRect().height, 1920, 1e-2f)
        << "only the bottom edge moves";

    // A taller keyboard counts from the panel's own height, not from the shrunk one.
    SoftKeyboard::OverrideHeight(1000);
    h.Step();
    EXPECT_NEAR(field->screenRect().y, 424, 1e-2f);

    // A keyboard lower than 0.3 of the panel leaves the panel on the screen's bottom.
    SoftKeyboard::OverrideHeight(300);
    h.Step();
    EXPECT_FLOAT_EQ(panel->anchorMin.y, 0);

    SoftKeyboard::OverrideHeight(0);
    h.Step();
    EXPECT_EQ(heard, (std::vector<int>{800, 1000, 300, 0}));
    EXPECT_FALSE(mover->bVisibleVK);
    EXPECT_FLOAT_EQ(panel->anchorMin.y, 0);
    EXPECT_FLOAT_EQ(field->screenRect().y, 0);
}
