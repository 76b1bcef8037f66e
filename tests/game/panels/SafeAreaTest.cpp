/*
 * Places SafeArea and CameraResolution on objects in a harness of a given screen size and checks
 * the fractions they write. The safe rectangle is divided by the screen: x from 50 to 50 + 900 of
 * 1000 gives 0.05 and 0.95, y from 100 to 100 + 1900 of 2000 gives 0.05 and 1.0.
 */
#include "game/panels/SafeArea.h"

#include <gtest/gtest.h>

#include "game/panels/CameraResolution.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

namespace {

TEST(GameSafeArea, AnchorsFollowTheSafeAreaWithoutACap) {
    testing_support::Harness h(1000, 2000);
    platform::Device::OverrideSafeArea(platform::Rect{50, 100, 900, 1900});
    platform::SceneObject* o = h.scene().CreateObject("Panel");
    // The object stays inactive until both components are on it, so SafeArea first runs with the
    // override set and the RectTransform present.
    o->SetActive(false);
    auto* rect = o->AddComponent<platform::RectTransform>();
    o->AddComponent<SafeArea>();
    o->SetActive(true);
    platform::Device::OverrideSafeArea(std::nullopt);
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 1.0f);
}

TEST(GameCameraResolution, FitsLikeTheFrameworkOne) {
    testing_support::Harness h(1000, 1334);
    platform::SceneObject* o = h.scene().CreateObject("Main Camera");
    auto* camera = o->AddComponent<platform::Camera>();
    o->AddComponent<CameraResolution>()->Resolution();
    EXPECT_FLOAT_EQ(camera->rect.width, 0.75f);
}

}  // namespace
