/*
 * Moves objects with Tween::MoveTo and checks where they are partway, where they end and which
 * completion callbacks run. The fixture's harness supplies the scene and advances the frames,
 * while the callbacks report through a shared counter. The step counts rest on 60 steps to a
 * second, so a 3 second move ends on step 180.
 */
#include <gtest/gtest.h>

#include "platform/anim/Tween.h"
#include "platform/core/SceneObject.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

class TweenTest : public ::testing::Test {
protected:
    testing_support::Harness harness;
    int completed = 0;
};

TEST_F(TweenTest, MoveToLandsExactlyOnTheTargetAtTheDuration) {
    // The parent is moved and scaled, so the child's local and world positions differ: local (1,
    // 1, 0) is world (7, 7, 0). MoveTo takes a world target.
    SceneObject* parent = harness.scene().CreateObject("Box");
    parent->localPosition = {5, 5, 0};
    parent->localScale = {2, 2, 1};
    SceneObject* jelly = parent->CreateChild("Jelly");
    jelly->localPosition = {1, 1, 0};
    Vec3 start = jelly->position();
    Vec3 target{-3.25f, 7.5f, -15};

    TweenHandle h = Tween::MoveTo(jelly, target, 3, [this] { ++completed; });
    EXPECT_TRUE(h.isActive());
    // One step short of the end: x is 7 - 10.25 * 179 / 180, about -3.193, not yet -3.25.
    harness.Step(179);
    EXPECT_NE(jelly->position(), target);
    EXPECT_NEAR(jelly->position().x, start.x + (target.x - start.x) * 179 / 180.f, 1e-3f);
    EXPECT_EQ(completed, 0);
    harness.Step();
    EXPECT_EQ(jelly->position(), target);  // world position, exactly
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.isActive());
    harness.Step(30);
    EXPECT_EQ(jelly->position(), target);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EasedMovesStillArriveOnTime) {
    struct Case {
        Ease ease;
        float atHalfTime;  // of a move from 0 to 10
    } cases[] = {
        {Ease::Linear, 5},      {Ease::InQuad, 2.5f},    {Ease::OutQuad, 7.5f}, {Ease::InOutQuad, 5},
        {Ease::InCubic, 1.25f}, {Ease::OutCubic, 8.75f}, {Ease::InOutCubic, 5}, {Ease::OutBack, 10.877f},
    };
    // Each move lasts 30 steps, so 15 is half time. InQuad gives 0.5 * 0.5 * 10 = 2.5; OutBack is
    // already past the target there and must come back to exactly 10.
    for (const Case& c : cases) {
        SceneObject* o = harness.scene().CreateObject("o");
        Tween::MoveTo(o, {10, 0, 0}, 0.5f, c.ease);
        harness.Step(15);
        EXPECT_NEAR(o->position().x, c.atHalfTime, 1e-3f) << static_cast<int>(c.ease);
        harness.Step(15);
        EXPECT_EQ(o->position().x, 10) << static_cast<int>(c.ease);
    }
}

TEST_F(TweenTest, CancelReplaceAndDestroyStopTheMove) {
    SceneObject* o = harness.scene().CreateObject("o");
    TweenHandle first = Tween::MoveTo(o, {10, 0, 0}, 1, [this] { ++completed; });
    harness.Step(30);
    first.Cancel();
    float stopped = o->position().x;
    harness.Step(60);
    EXPECT_EQ(o->position().x, stopped);
    EXPECT_FALSE(Tween::IsTweening(o));

    TweenHandle second = Tween::MoveTo(o, {0, 10, 0}, 1, [this] { ++completed; });
    // This callback adds 10 where the others add 1, so a total of 10 proves that neither the
    // cancelled nor the replaced move reported completion.
    Tween::MoveTo(o, {0, -10, 0}, 0.5f, [this] { completed += 10; });
    EXPECT_FALSE(second.isActive());  // replaced
    harness.Step(30);
    EXPECT_EQ(o->position(), (Vec3{0, -10, 0}));
    EXPECT_EQ(completed, 10);

    TweenHandle doomed = Tween::MoveTo(o, {5, 5, 0}, 1, [this] { ++completed; });
    harness.Step(10);
    Destroy(o);
    // Far more steps than the move had left, so a callback that outlived the object would show in
    // the counter.
    harness.Step(120);
    EXPECT_FALSE(doomed.isActive());
    doomed.Cancel();  // harmless once the object is gone
    EXPECT_EQ(completed, 10);
}

}  // namespace
