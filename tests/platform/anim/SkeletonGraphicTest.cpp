#include "platform/anim/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// A tail that swings (looping) and a tear that falls and fades (once), on one skeleton.
class SkeletonGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = harness.scene().CreateObject("Decoration");
        tail = root->CreateChild("Tail");
        tear = tail->CreateChild("Tear");
        tear->AddComponent<Image>();
        tear->localPosition = {5, 10, 0};
        skeleton = root->AddComponent<SkeletonGraphic>();
        skeleton->AddAnimation(AnimationClip("animation")
                                   .Rotation("Tail", 0, -10)
                                   .Rotation("Tail", 0.5f, 10)
                                   .Rotation("Tail", 1, -10));
        skeleton->AddAnimation(AnimationClip("cry")
                                   .Position("Tail/Tear", 0, {5, 10, 0})
                                   .Position("Tail/Tear", 0.5f, {5, -20, 0})
                                   .Alpha("Tail/Tear", 0, 1)
                                   .Alpha("Tail/Tear", 0.5f, 0));
    }
    float TearAlpha() const { return tear->GetComponent<Image>()->color.a; }

    testing_support::Harness harness;
    SceneObject *root, *tail, *tear;
    SkeletonGraphic* skeleton;
};

TEST_F(SkeletonGraphicTest, TracksLoopOrHoldAndTheSetupPoseComesBack) {
    skeleton->Initialize(true);
    ASSERT_TRUE(skeleton->SetAnimation(0, "animation", true));
    ASSERT_TRUE(skeleton->SetAnimation(1, "cry", false));
    EXPECT_EQ(tail->localEulerAngles.z, -10);  // the first pose at once
    harness.Step(15);
    EXPECT_NEAR(tail->localEulerAngles.z, 0, 1e-3f);
    EXPECT_NEAR(tear->localPosition.y, -5, 1e-3f);
    EXPECT_NEAR(TearAlpha(), 0.5f, 1e-3f);
    harness.Step(75);  // one and a half turns of the loop; the tear is done
    EXPECT_NEAR(tail->localEulerAngles.z, 10, 1e-3f);
    EXPECT_NEAR(skeleton->TrackTime(0), 0.5, 1e-3);
    EXPECT_EQ(skeleton->CurrentAnimation(0), "animation");
    EXPECT_NEAR(tear->localPosition.y, -20, 1e-3f);  // held on its last pose
    EXPECT_EQ(TearAlpha(), 0);

    // Initialising again, forced: back to the setup pose, nothing playing, nothing moving.
    skeleton->Initialize(true);
    EXPECT_EQ(tail->localEulerAngles.z, 0);
    EXPECT_EQ(tear->localPosition, (Vec3{5, 10, 0}));
    EXPECT_EQ(TearAlpha(), 1);
    EXPECT_EQ(skeleton->CurrentAnimation(0), "");
    harness.Step(10);
    EXPECT_EQ(tail->localEulerAngles.z, 0);

    // Restarted, the loop runs from its beginning.
    ASSERT_TRUE(skeleton->SetAnimation(0, "animation", true));
    harness.Step(30);
    EXPECT_NEAR(tail->localEulerAngles.z, 10, 1e-3f);

    EXPECT_FALSE(skeleton->SetAnimation(0, "missing", true));
    EXPECT_EQ(skeleton->CurrentAnimation(0), "animation");
    EXPECT_FALSE(skeleton->SetAnimation(-1, "animation", true));
}

}  // namespace
