// Barrels: where they lie, how they break and how a bonus stage clears.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/play/PlayField.h"

namespace {

using namespace play_field;

// Ten boards of three barrels give 30 positions. Each must lie in range, while the three heights
// and the sideways spread are judged over all 30, since a single board need not show them.
TEST_F(PlayField, BarrelsLieWithinTheBoxAtThreeHeights) {
    StartClassic({1, 10, 1, 3, 0});
    std::set<int> heights;
    float lo = 0, hi = 0;
    for (int start = 0; start < 10; ++start) {
        // StartClassic laid the first board; the nine others are laid again in the same game, and
        // the count of 3 shows that the list is refilled rather than added to.
        if (start > 0) play().SetGameStart(false);
        ASSERT_EQ(play().mListGoBarrel.size(), 3u);
        for (auto& b : play().mListGoBarrel) {
            ASSERT_TRUE(Active(b));
            EXPECT_EQ(b->tag, "Barrel");
            EXPECT_EQ(b->parent(), play().m_tmDropsClones.get());
            Vec3 p = b->localPosition;
            EXPECT_GE(p.x, -4.5f);
            EXPECT_LE(p.x, 4.5f);
            // The cast below cuts towards zero, so -6.4 would count as -6; this check catches such
            // heights.
            EXPECT_EQ(p.y, std::round(p.y));
            heights.insert(static_cast<int>(p.y));
            lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        }
    }
    EXPECT_EQ(heights, (std::set<int>{-7, -6, -5}));
    EXPECT_LT(lo, -2.5f);
    EXPECT_GT(hi, 2.5f);
    // The field is cleared with its barrels.
    std::vector<Ref<SceneObject>> placed = play().mListGoBarrel;
    play().StopInGame();
    g.h().Step();
    EXPECT_TRUE(play().mListGoBarrel.empty());
    for (auto& b : placed) EXPECT_FALSE(b);
}

// Each jelly keeps a list of the barrels it touches, and a merge breaks those of both partners: b0
// stands in a's list and b1 in b's, so one merge counts two.
TEST_F(PlayField, BonusStageBarrelsBreakBesideMergesAndTheThirdClearsIt) {
    // With 0 in second place the goal is the three barrels, not jellies: two breaks read 2/3
    // below.
    StartClassic({1, 0, 3, 3, 0});
    SceneObject* b0 = BarrelAt(0, -3.61f);
    SceneObject* b1 = BarrelAt(1, -0.39f);
    SceneObject* b2 = BarrelAt(2, 3.61f);
    Ref<SceneObject> r0(b0), r1(b1), r2(b2);
    // Two level-2 jellies, each beside a barrel; then one is pushed against the other.
    ObjectMerge* a = OnFloor(2, -2.55f);
    ObjectMerge* b = OnFloor(2, -1.45f);
    Wait(0.1);
    ASSERT_TRUE(b0->activeSelf());
    ASSERT_FALSE(a->isMergeEventStart);
    ASSERT_EQ(a->m_goListObstacle.size(), 1u);
    ASSERT_EQ(b->m_goListObstacle.size(), 1u);
    // The jellies start 1.10 apart and do not merge; 0.15 to the left leaves 0.95, which brings
    // them together.
    b->gameObject()->SetPosition(b->gameObject()->position() + Vec3{-0.15f, 0, 0});
    ASSERT_TRUE(g.StepUntil([&] { return a->isMergeEventStart; }, 0.5));
    // Both barrels break at once, each with its crash, and count towards the goal.
    EXPECT_FALSE(b0->activeSelf());
    EXPECT_FALSE(b1->activeSelf());
    EXPECT_TRUE(b2->activeSelf());
    EXPECT_EQ(play().m_i_barrelDestroyCount, 2);
    EXPECT_EQ(g.FxPlays("fx_jelly_barrelcrash"), 2);
    EXPECT_EQ(ChildrenNamed("BarrelBurst"), 2);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 3).size() == 1; }, 0.5));
    EXPECT_EQ(play().m_txtClearJellyTop->text(), "2/3");
    EXPECT_FALSE(mgm().isLevelClear_FlowStar_Classic);
    Wait(1.0);
    EXPECT_EQ(ChildrenNamed("BarrelBurst"), 0);
    // A broken barrel is at first only switched off; its object is gone by now.
    EXPECT_FALSE(r0);
    EXPECT_FALSE(r1);
    ASSERT_TRUE(r2);

    // The merge beside the third barrel clears the stage.
    ObjectMerge* c = OnFloor(2, 2.55f);
    ObjectMerge* d = OnFloor(2, 1.45f);
    Wait(0.1);
    ASSERT_EQ(c->m_goListObstacle.size(), 1u);
    d->gameObject()->SetPosition(d->gameObject()->position() + Vec3{0.15f, 0, 0});
    ASSERT_TRUE(g.StepUntil([&] { return c->isMergeEventStart; }, 0.5));
    EXPECT_EQ(play().m_i_barrelDestroyCount, 3);
    EXPECT_EQ(g.FxPlays("fx_jelly_barrelcrash"), 3);
    EXPECT_FALSE(mgm().isLevelClear_FlowStar_Classic);  // the stage checks when the new jelly comes
    ASSERT_TRUE(g.StepUntil([&] { return mgm().isLevelClear_FlowStar_Classic; }, 0.4));
    EXPECT_EQ(InPlay(play(), 3).size(), 2u);
}

// The cases bracket the distance at which a jelly forgets a barrel: at 1.8 the touch is still
// listed, at 2.5 it is dropped.
TEST_F(PlayField, ABarrelLeftByLessThanTwoUnitsStillBreaksAtTheJellysNextMerge) {
    struct Case {
        float leftAt;  // where the barrel goes after the touch, from the jelly
        bool breaks;
    };
    for (Case c : {Case{1.8f, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.leftAt);
        StartClassic({1, 10, 1, 1, 0});
        SceneObject* barrel = BarrelAt(0, -1.15f);
        ObjectMerge* a = OnFloor(3, 0);
        Wait(0.1);
        ASSERT_EQ(a->m_goListObstacle.size(), 1u);
        barrel->localPosition.x = a->gameObject()->localPosition.x - c.leftAt;
        Wait(0.1);
        EXPECT_EQ(a->m_goListObstacle.size(), c.breaks ? 1u : 0u);

        // The partner comes from the right, 3 units or more from the barrel, so only a's own list
        // can break it.
        ObjectMerge* b = OnFloor(3, 1.25f);
        Wait(0.05);
        ASSERT_FALSE(a->isMergeEventStart);
        b->gameObject()->SetPosition(b->gameObject()->position() + Vec3{-0.15f, 0, 0});
        ASSERT_TRUE(g.StepUntil([&] { return a->isMergeEventStart; }, 0.5));
        EXPECT_EQ(barrel->activeSelf(), !c.breaks);
        EXPECT_EQ(play().m_i_barrelDestroyCount, c.breaks ? 1 : 0);
        Wait(0.5);
    }
}

}  // namespace
