// Once a game is won or lost: nothing scores, nothing leaves it, and the records agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/SoftBodySprite.h"
#include "tests/game/play/PlayField.h"

namespace {

using namespace play_field;

class GameEnd : public PlayField {
protected:
    // A resting jelly held in the end zone: the game is lost 2 s later.
    void LoseByTheEndZone() {
        ObjectMerge* stuck = g.Spawn(3, {-3.0f, 4.3f}, true);
        stuck->gameObject()->GetComponent<Body2D>()->SetGravityScale(0);
        ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 3));
    }
    bool ExitQuestionShown() {
        return MainGameUIManager::Instance()->isExitPopupShow || Shown(E_UI::CommonPopup);
    }
};

TEST_F(GameEnd, ThePileScoresNothingUnderTheGameOverBanner) {
    struct Case {
        const char* mode;
        bool classic;
    };
    for (Case c : {Case{"Infinite", false}, Case{"Classic", true}}) {
        SCOPED_TRACE(c.mode);
        if (c.classic)
            StartClassic({1, 3, 1, 0, 0});  // a level-3 jelly would clear the stage
        else
            StartInfinite();
        Twins(1, 3.0f);
        ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 2).size() == 1; }, 0.5));
        LoseByTheEndZone();
        int score = mgm().curGameScore;
        ASSERT_GT(score, 0);
        Twins(2, 0.0f);
        Wait(1.0);
        EXPECT_EQ(mgm().curGameScore, score);
        EXPECT_FALSE(mgm().isLevelClear_FlowStar_Classic);
        E_UI result = c.classic ? E_UI::Result_Fail : E_UI::Result_RankingMode;
        ASSERT_TRUE(g.StepUntil([&] { return Shown(result); }, 3));
        EXPECT_EQ(c.classic ? data().GetBestScore_Classic() : data().GetBestScore_Infinite(), score);
        mgm().MoveLobby();
        Wait(0.1);
    }
}

TEST_F(GameEnd, TheExitQuestionDoesNotOpenOnceTheGameIsDecided) {
    // A cleared stage: neither the back key nor the home button asks.
    StartClassic({1, 10, 1, 0, 0});
    mgm().NextLevelPlay();
    Wait(0.5);
    g.h().PressBack();
    g.TapOn(play().mGoBtnExit.get());
    EXPECT_FALSE(ExitQuestionShown());
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_Clear); }, 5));
    g.h().PressBack();
    EXPECT_FALSE(ExitQuestionShown());
    mgm().MoveLobby();
    Wait(0.1);

    // A lost Infinite game keeps nothing and counts nothing into the total.
    data().SetTotalScore_Infinite(500);
    StartInfinite();
    LoseByTheEndZone();
    g.h().PressBack();
    EXPECT_FALSE(ExitQuestionShown());
    EXPECT_TRUE(data().GetInfiniteSaveDataPref().value_or(std::vector<InfiniteModeSaveDataPref>{}).empty());
    EXPECT_EQ(data().GetTotalScore_Infinite(), "500");
}

TEST_F(GameEnd, AStageClearedUnderTheExitQuestionPutsTheQuestionAway) {
    StartClassic({1, 10, 1, 0, 0});
    mgm().ShowIngameExitPopup();
    ASSERT_TRUE(ExitQuestionShown());
    mgm().NextLevelPlay();
    EXPECT_FALSE(ExitQuestionShown());
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_Clear); }, 6));
    EXPECT_FALSE(Shown(E_UI::Lobby));
    EXPECT_EQ(mgm().m_gamelevel, 2);
    // Play resumes with the next stage, not half a second after the question went.
    EXPECT_FALSE(mgm().isMessageFuncStop);
}

// The goal jelly flown to the centre at a stage clear is carried round, not in the squeeze it
// had lying under its own weight: no spring moves a kinematic ring, so it used to fly flattened.
TEST_F(GameEnd, TheGoalJellyFliesToTheCentreRound) {
    StartClassic({1, 4, 1, 0, 0});
    Twins(3, 0.0f);  // the merge makes the goal jelly, which settles on the floor
    ObjectMerge* goal = nullptr;
    ASSERT_TRUE(g.StepUntil(
        [&] {
            auto found = InPlay(play(), 4);
            goal = found.empty() ? nullptr : found.front();
            return goal && goal->isMergeEventStart;
        },
        6));
    auto* ring = goal->gameObject()->GetComponent<SoftBodySprite>();
    ASSERT_NE(ring, nullptr);
    auto roundness = [&] {  // nearest over farthest piece from the centre
        float nearest = 1e9f, farthest = 0;
        for (Vec2 p : ring->RingPoints()) {
            float d = std::hypot(p.x - ring->Centre().x, p.y - ring->Centre().y);
            nearest = std::min(nearest, d), farthest = std::max(farthest, d);
        }
        return nearest / farthest;
    };
    // A pile's squeeze, made sure of: the ring pressed to two thirds of its width.
    for (size_t i = 0; i < ring->pointCount(); ++i) {
        SceneObject* piece = ring->piece(i);
        Vec3 p = piece->position(), c{ring->Centre().x, ring->Centre().y, p.z};
        piece->SetPosition({c.x + (p.x - c.x) * 0.66f, p.y, p.z});
    }
    ASSERT_LT(roundness(), 0.9f) << "it starts squeezed";
    Vec2 start = ring->Centre();
    Wait(0.5);
    for (int frame = 0; frame < 120; ++frame) {  // the rest of the flight, before the result
        EXPECT_GT(roundness(), 0.97f) << "frame " << frame;
        EXPECT_NEAR(ring->RingArea() / ring->RestRingArea(), 1, 0.03f) << "frame " << frame;
        g.h().Step();
    }
    EXPECT_GT(ring->Centre().y, start.y + 2) << "still flying up to the centre";
}

}  // namespace
