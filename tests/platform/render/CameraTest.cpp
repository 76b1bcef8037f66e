/*
 * Checks how a camera maps world points to screen and output pixels for several screen sizes, and
 * which camera counts as the main one. Each harness is built with a screen size, and the camera's
 * pixel rectangle is compared with values worked out by hand. Conversions are then tested against
 * that rectangle and against each other.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

struct Shape {
    const char* name;
    int width, height;
    Rect expected;  // viewport in pixels, origin bottom-left
};

TEST(Camera, LetterboxesTheDesignAndRoundTripsPoints) {
    // In the wide window the height is the limit: 900 / 1334 is about 0.675, so the design is
    // about 506 pixels wide with bars of about 547 on both sides. On the tall phone the width is
    // the limit, and (1624 - 1334) / 2 leaves bars of 145.
    const float wideScale = 900.f / 1334.f;
    const Shape shapes[] = {
        {"design size", 750, 1334, {0, 0, 750, 1334}},
        {"tall phone", 750, 1624, {0, 145, 750, 1334}},
        {"wide window", 1600, 900, {(1600 - 750 * wideScale) / 2, 0, 750 * wideScale, 900}},
        {"HiDPI output of the design", 1500, 2668, {0, 0, 1500, 2668}},
    };
    for (const Shape& s : shapes) {
        testing_support::Harness h(s.width, s.height);
        SceneObject* o = h.scene().CreateObject("Main Camera");
        // Away from the origin, so a conversion that ignored the camera's position would fail.
        o->localPosition = {2, -3, -10};
        Camera* camera = o->AddComponent<Camera>();
        Rect r = camera->pixelRect();
        EXPECT_NEAR(r.x, s.expected.x, 0.01f) << s.name;
        EXPECT_NEAR(r.y, s.expected.y, 0.01f) << s.name;
        EXPECT_NEAR(r.width, s.expected.width, 0.01f) << s.name;
        EXPECT_NEAR(r.height, s.expected.height, 0.01f) << s.name;

        // The design's edges (10 x 17.79 units about the camera) land on the viewport's edges.
        Vec2 bottomLeft = camera->WorldToScreenPoint({2 - 5.f, -3 - 1334.f / 150});
        Vec2 topRight = camera->WorldToScreenPoint({2 + 5.f, -3 + 1334.f / 150});
        EXPECT_NEAR(bottomLeft.x, r.x, 0.05f) << s.name;
        EXPECT_NEAR(bottomLeft.y, r.y, 0.05f) << s.name;
        EXPECT_NEAR(topRight.x, r.x + r.width, 0.05f) << s.name;
        EXPECT_NEAR(topRight.y, r.y + r.height, 0.05f) << s.name;

        // The points include screen corners that can lie in the bars, so conversion must also work
        // outside the viewport without clamping.
        for (Vec2 screen : {Vec2{0, 0}, Vec2{123.5f, 456.25f}, Vec2{float(s.width), float(s.height)}}) {
            Vec2 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen));
            EXPECT_NEAR(back.x, screen.x, 0.01f) << s.name;
            EXPECT_NEAR(back.y, screen.y, 0.01f) << s.name;
        }
        Vec2 centre = camera->ScreenToWorldPoint(r.center());
        EXPECT_NEAR(centre.x, 2, 1e-4f) << s.name;
        EXPECT_NEAR(centre.y, -3, 1e-4f) << s.name;
        // Top-left output pixels are the same point seen from the other edge.
        Vec2 out = camera->WorldToOutputPixel({2, -3});
        EXPECT_NEAR(out.y, s.height - r.center().y, 0.01f) << s.name;
    }
}

TEST(Camera, ViewportFractionAndFreeAspect) {
    testing_support::Harness h(1000, 1000);
    Camera* camera = h.scene().CreateObject("Cam")->AddComponent<Camera>();
    camera->rect = {0, 0.5f, 1, 0.5f};  // the upper half of the screen
    // The viewport now fills its whole fraction of the screen, with no bars to keep the design's
    // shape.
    camera->keepReferenceAspect = false;
    EXPECT_EQ(camera->pixelRect(), (Rect{0, 500, 1000, 500}));
    EXPECT_FLOAT_EQ(camera->aspect(), 2.f);
    camera->orthographicSize = 5;
    // The orthographic size is half the visible height: 10 units over 500 pixels give 50 pixels
    // per unit.
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 50.f);
    Vec2 w = camera->ScreenToWorldPoint({1000, 1000});
    // The corner is 500 pixels right of the viewport's centre and 250 above it, which is 10 and 5
    // units.
    EXPECT_FLOAT_EQ(w.x, 10.f);
    EXPECT_FLOAT_EQ(w.y, 5.f);
}

TEST(Camera, MainPrefersTheTaggedEnabledCamera) {
    testing_support::Harness h;
    Camera* first = h.scene().CreateObject("Other")->AddComponent<Camera>();
    // With no tagged camera, an enabled one is taken whatever its name.
    EXPECT_EQ(Camera::main(), first);
    SceneObject* tagged = h.scene().CreateObject("Main Camera");
    tagged->tag = "MainCamera";
    Camera* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    tagged->SetActive(false);
    // Deactivating the object takes its camera out of the choice although the tag is still there.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
