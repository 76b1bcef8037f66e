// Bubbles: a bubbled jelly, its twin and the preview.
#include <gtest/gtest.h>

#include "tests/game/play/PlayField.h"

namespace {

using namespace play_field;

// The touch is one-sided: the twin starts a merge event and is destroyed, while the bubbled jelly
// only loses its bubble. No level-5 jelly comes of it and the score stays.
TEST_F(PlayField, ATwinTouchingABubbleIsSpentWithoutPointsAndFreesTheBubbledJelly) {
    StartClassic({1, 10, 1, 0, 0});
    ObjectMerge* bubbled = OnFloor(4, 0);
    bubbled->SetBubble(true);
    Ref<SceneObject> shell = bubbled->m_goBubble;
    ASSERT_TRUE(Active(shell));
    Wait(0.1);
    int score = mgm().curGameScore;

    ObjectMerge* twin = OnFloor(4, -1.45f);
    // Taken now, since the twin's object is destroyed during the test and the Ref can still tell
    // that afterwards.
    Ref<SceneObject> twinObject(twin->gameObject());
    ASSERT_TRUE(g.StepUntil([&] { return twin->isMergeEventStart; }, 0.3));
    EXPECT_FALSE(bubbled->m_isBubble);
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_FALSE(bubbled->isMergeEventStart);
    EXPECT_EQ(ChildrenNamed("BubbleBurst"), 1);
    Wait(1.1);
    EXPECT_FALSE(twinObject);
    EXPECT_EQ(ChildrenNamed("BubbleBurst"), 0);
    EXPECT_EQ(InPlay(play(), 4), std::vector<ObjectMerge*>{bubbled});
    EXPECT_TRUE(InPlay(play(), 5).empty());
    EXPECT_EQ(mgm().curGameScore, score);

    // Freed, it merges with the next level-4 jelly like any other (and is gone after it).
    const int mergePoint = bubbled->m_objectType.MergePoint;
    // Placed from where the jelly is now, as the twin may have pushed it off 0.
    OnFloor(4, bubbled->gameObject()->position().x + 1.4f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.6));
    EXPECT_TRUE(InPlay(play(), 4).empty());
    // The base score dates from before the twin, so this also shows that the twin added nothing.
    EXPECT_EQ(mgm().curGameScore - score, mergePoint);
}

TEST_F(PlayField, ABubbleIgnoresOtherLevelsAndOtherBubbles) {
    struct Case {
        int bubbledLevel;
        bool visitorBubbled;
    };
    StartClassic({1, 10, 1, 0, 0});
    for (Case c : {Case{5, false}, Case{4, true}}) {
        SCOPED_TRACE(c.bubbledLevel);
        ObjectMerge* bubbled = OnFloor(c.bubbledLevel, -1.5f);
        bubbled->SetBubble(true);
        // The bubbled jelly's level differs between the cases, so the distance is built from its
        // own reach rather than fixed.
        ObjectMerge* visitor = OnFloor(4, -1.5f + Reach(bubbled) + 0.6f);
        visitor->SetBubble(c.visitorBubbled);
        int score = mgm().curGameScore;
        Wait(1.2);
        EXPECT_FALSE(bubbled->isMergeEventStart);
        EXPECT_FALSE(visitor->isMergeEventStart);
        EXPECT_TRUE(bubbled->m_isBubble);
        EXPECT_TRUE(Active(bubbled->m_goBubble));
        EXPECT_EQ(mgm().curGameScore, score);
        EXPECT_EQ(play().listDropJellyClone.size(), 2u);
        // Both cases share one game; without clearing, the second would find four jellies instead
        // of two.
        play().StopInGame();
        g.h().Step();
    }
}

TEST_F(PlayField, ThePreviewMarksABubbledNextJelly) {
    // 0 and 100 leave nothing to chance, so the next jelly's mark and the preview's bubble each
    // have one right answer.
    for (int percent : {0, 100}) {
        SCOPED_TRACE(percent);
        StartClassic({1, 10, 1, 0, percent});
        ASSERT_EQ(play().listNextDropJelly.size(), 2u);
        bool next = play().listNextDropJelly[1]->GetComponent<ObjectMerge>()->m_isBubble;
        EXPECT_EQ(next, percent == 100);
        EXPECT_EQ(Active(play().mGoNextJellyBubble), percent == 100);
    }
}

}  // namespace
