/*
 * Checks how a camera's viewport and a canvas scaler are fitted to screens of different shapes,
 * measured against a design of 750 x 1334. Each case starts a harness with its own screen size,
 * lets the component compute, and compares the result with fractions worked out by hand. Viewports
 * are given as parts of the screen from 0 to 1, with y counted from the bottom.
 */
#include "framework/util/HCCameraResolution.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::Rect;

namespace {

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-4f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-4f) << what;
}

TEST(CameraFit, ViewportsForScreenShapes) {
    // On 1000 x 1334 the picture keeps 750 of 1000 pixels, a width of 0.75 with 0.125 left at each
    // side. On 750 x 2000 the height is limited to twice the width, 1500 of 2000, which gives 0.75
    // with 0.125 above and below. The 1080 x 2160 screen is just within that limit, so only the
    // band is cut off.
    struct Case {
        const char* what;
        int w, h, banner;
        Rect viewport;
    } cases[] = {
        {"the design screen", 750, 1334, 0, {0, 0, 1, 1}},
        {"a 2:1 tall screen above a 100-pixel band",
         1080,
         2160,
         100,
         {0, 100.0f / 2160, 1, 1 - 100.0f / 2160}},
        {"a wide screen, pillarboxed", 1000, 1334, 0, {0.125f, 0, 0.75f, 1}},
        {"taller than allowed, centred", 750, 2000, 0, {0, 0.125f, 1, 0.75f}},
    };
    for (const Case& c : cases) {
        testing_support::Harness h(c.w, c.h);
        platform::SceneObject* o = h.scene().CreateObject("Main Camera");
        auto* camera = o->AddComponent<platform::Camera>();
        const float design = camera->orthographicSize;
        auto* fit = o->AddComponent<HCCameraResolution>();
        fit->BannerHeight = c.banner;
        fit->Resolution();
        ExpectRect(camera->rect, c.viewport, c.what);
        EXPECT_FALSE(camera->keepReferenceAspect) << c.what;
        // Fitting again must not build on the rectangle already fitted, or the viewport would
        // shrink with each call.
        fit->Resolution();
        ExpectRect(camera->rect, c.viewport, c.what);
        if (c.w == 750 && c.h == 1334) {
            EXPECT_FLOAT_EQ(camera->orthographicSize, design);
        }
    }
}

TEST(CameraFit, ASafeAreaWithoutASizeLeavesTheCameraAlone) {
    testing_support::Harness h(1080, 2400);
    // An area of size 0 has no aspect ratio to work with, so both components must leave the
    // camera's starting values as they are.
    platform::Device::OverrideSafeArea(Rect{0, 0, 0, 0});
    platform::SceneObject* o = h.scene().CreateObject("Main Camera");
    auto* camera = o->AddComponent<platform::Camera>();
    o->AddComponent<HCCameraResolution>()->Resolution();
    o->AddComponent<HCCameraResolutionBanner>();
    // The override stays in force until it is lifted, so it is removed here before another test
    // can meet it.
    platform::Device::OverrideSafeArea(std::nullopt);
    EXPECT_EQ(camera->rect, (Rect{0, 0, 1, 1}));
    EXPECT_TRUE(camera->keepReferenceAspect);
}

TEST(CameraFit, BannerVariantKeepsTheBandAndTheWidth) {
    testing_support::Harness h(1080, 2160);
    platform::SceneObject* o = h.scene().CreateObject("Main Camera");
    auto* camera = o->AddComponent<platform::Camera>();
    // The orthographic size is half the visible height, so times 750 / 1334 it gives half the
    // width seen on the design screen.
    const float halfWidth = camera->orthographicSize * 750 / 1334;
    auto* fit = o->AddComponent<HCCameraResolutionBanner>();
    fit->maintainWidth = true;
    fit->Resolution(100);
    ExpectRect(camera->rect, {0, 100.0f / 2160, 1, 2060.0f / 2160}, "band at the bottom");
    // The band leaves 2160 - 100 = 2060 pixels of height. Dividing the half width by the new
    // aspect, 1080 / 2060, gives the half height that shows the same width as before.
    EXPECT_NEAR(camera->orthographicSize, halfWidth / (1080.0f / 2060), 1e-3f);
}

TEST(CanvasFit, MatchesHeightOnWideSafeAreas) {
    // 1080 x 1500 has an aspect of 0.72, wider than the design's 0.56, and matches the height (1);
    // 1080 x 2400 has 0.45 and matches the width (0).
    for (auto [w, h, match] : {std::tuple{1080, 1500, 1.0f}, std::tuple{1080, 2400, 0.0f}}) {
        testing_support::Harness harness(w, h);
        platform::SceneObject* o = harness.scene().CreateObject("Canvas");
        o->SetActive(false);
        auto* scaler = o->AddComponent<platform::CanvasScaler>();
        // A start value of 0.5 is neither expected result, so a component that does nothing fails
        // both cases. It is set while the object is inactive, before the fitting can run.
        scaler->matchWidthOrHeight = 0.5f;
        o->AddComponent<HCCanvasCameraResolution>();
        o->SetActive(true);
        EXPECT_EQ(scaler->matchWidthOrHeight, match) << w << " x " << h;
    }
}

}  // namespace
