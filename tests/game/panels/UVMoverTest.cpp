#include "game/panels/UVMover.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

TEST(UVMover, DriftsDiagonallyBySpeedTextureWidthsASecond) {
    testing_support::Harness h;
    auto* rt = RectTransform::Create(h.scene().CreateObject("Canvas"), "Pattern");
    auto* raw = rt->owner().AddComponent<RawImage>();
    raw->uvRect = {0.1f, 0.2f, 3, 5};
    auto* mover = rt->owner().AddComponent<UVMover>();
    EXPECT_EQ(mover->rawImage.get(), raw);  // taken from its own object
    mover->speed = 0.25f;
    h.StepSeconds(2);
    EXPECT_NEAR(raw->uvRect.x, 0.1f - 0.5f, 1e-3f);
    EXPECT_NEAR(raw->uvRect.y, 0.2f - 0.5f, 1e-3f);
    EXPECT_EQ(raw->uvRect.width, 3);
    EXPECT_EQ(raw->uvRect.height, 5);
    EXPECT_EQ(mover->uvRect, raw->uvRect);

    // However long it runs, the offset stays within one texture width (the picture repeats).
    mover->speed = 7;
    h.StepSeconds(30);
    EXPECT_GT(raw->uvRect.x, -1);
    EXPECT_LE(raw->uvRect.x, 0);
    EXPECT_GT(raw->uvRect.y, -1);

    // Without an image it does nothing.
    rt->owner().AddComponent<UVMover>();
    DestroyImmediate(raw);
    h.Step();
}

}  // namespace
