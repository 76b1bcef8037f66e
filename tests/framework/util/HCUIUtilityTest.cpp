#include "framework/util/HCUIUtility.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::Vec2;

// A 1080 x 1920 screen, a camera at (3, -2) showing 10 units of height (192 pixels a unit) and a
// canvas of the 750-unit design (1.44 pixels a unit: 750 x 1333.3 units).
TEST(HCUIUtility, WorldPointLandsOnTheCanvasPointOverIt) {
    testing_support::Harness h(1080, 1920);
    platform::SceneObject* camObject = h.scene().CreateObject("Camera");
    camObject->SetPosition({3, -2, 0});
    auto* cam = camObject->AddComponent<platform::Camera>();
    cam->keepReferenceAspect = false;
    cam->orthographicSize = 5;
    platform::SceneObject* canvasObject = h.scene().CreateObject("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
    canvasObject->AddComponent<platform::CanvasScaler>();
    auto* canvasRect = canvasObject->AddComponent<platform::RectTransform>();

    // 1.5 right of the camera and 3 above it: 288 and 576 pixels from the screen's centre.
    Vec2 point{-1, -1};
    HCUIUtility::SetWorldToCanvasPoint(cam, canvasRect, {4.5f, 1, 0}, point);
    EXPECT_NEAR(point.x, 288 / 1.44f, 1e-3f);
    EXPECT_NEAR(point.y, 576 / 1.44f, 1e-3f);

    // An element placed there from the canvas centre sits over the world point on the screen.
    platform::RectTransform* marker = platform::RectTransform::Create(canvasObject, "Marker");
    marker->SetAnchoredPosition(point);
    Vec2 onScreen = cam->WorldToScreenPoint({4.5f, 1});
    EXPECT_NEAR(marker->screenRect().center().x, onScreen.x, 1e-2f);
    EXPECT_NEAR(marker->screenRect().center().y, onScreen.y, 1e-2f);

    // The camera itself is over the canvas centre; without a camera the point is the centre too.
    HCUIUtility::SetWorldToCanvasPoint(cam, canvasRect, {3, -2, 7}, point);
    EXPECT_NEAR(point.x, 0, 1e-3f);
    EXPECT_NEAR(point.y, 0, 1e-3f);
    point = {5, 5};
    HCUIUtility::SetWorldToCanvasPoint(nullptr, canvasRect, {4.5f, 1, 0}, point);
    EXPECT_EQ(point, (Vec2{0, 0}));
}
