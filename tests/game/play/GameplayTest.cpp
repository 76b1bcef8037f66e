#include <gtest/gtest.h>

#include <cmath>

#include "game/play/InGamePopup.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/play/ObjectMerge.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/CircleCollider.h"
#include "platform/ui/Text.h"
#include "tests/support/game/GameScene.h"

using namespace platform;
using testing_support::GameScene;

namespace {

int JelliesOfLevel(InGamePopup& play, int level) {
    int n = 0;
    for (auto& r : play.listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr; om && om->level() == level) ++n;
    return n;
}

ObjectMerge* FirstOfLevel(InGamePopup& play, int level) {
    for (auto& r : play.listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr; om && om->level() == level) return om;
    return nullptr;
}

bool PanelShown(E_UI panel) {
    auto* p = MainGameUIManager::Instance()->m_goListUI.at(static_cast<size_t>(panel)).get();
    return p && p->activeSelf();
}

// An Infinite game with nothing saved: goal level 11, no barrels, no bubbles.
class InfiniteGame : public ::testing::Test {
protected:
    void SetUp() override {
        GameScene::SkipTutorials();
        g.mgm().GameStart_Infinite();
        ASSERT_TRUE(g.StepUntil([&] { return static_cast<bool>(g.play().m_goDropTargetJelly); }, 2));
    }
    GameScene g;
};

// Every piece carries one solid circle and one trigger. A level's piece triggers meet only its
// twins' (every other neighbour is heard through the jellies' areas); level 6 comes without them
// and gets its own, a little smaller than the solid circle, when it wakes.
TEST_F(InfiniteGame, PieceTriggersMeetOnlyTwinsAndLevelSixGetsItsOwnWhenItWakes) {
    auto meets = [](const Collider& a, const Collider& b) {
        return (a.category() & b.mask()) != 0 && (b.category() & a.mask()) != 0;
    };
    std::vector<std::pair<int, const CircleCollider*>> triggers;
    std::vector<const CircleCollider*> areas;
    float x = -3.5f;
    for (int level : {1, 5, 6, 7, 11}) {
        SCOPED_TRACE(level);
        ObjectMerge* jelly = g.Spawn(level, {x, 2.f}, true);
        x += 1.75f;
        for (CircleCollider* c : jelly->gameObject()->GetComponents<CircleCollider>())
            if (c->isTrigger()) areas.push_back(c);
        for (int i = 0; i < 8; ++i) {
            SceneObject* piece = jelly->gameObject()->Find("Piece" + std::to_string(i));
            ASSERT_NE(piece, nullptr);
            std::vector<CircleCollider*> solid, trigger;
            for (CircleCollider* c : piece->GetComponents<CircleCollider>())
                (c->isTrigger() ? trigger : solid).push_back(c);
            ASSERT_EQ(solid.size(), 1u);
            ASSERT_EQ(trigger.size(), 1u);
            EXPECT_NEAR(trigger[0]->radius() / solid[0]->radius(), level == 6 ? 0.95f : 1.05f, 1e-4);
            if (i == 0) triggers.emplace_back(level, trigger[0]);
        }
    }
    for (auto& [level, t] : triggers) {
        for (auto& [other, u] : triggers)
            EXPECT_EQ(meets(*t, *u), level == other) << level << " and " << other;
        for (const CircleCollider* area : areas) EXPECT_FALSE(meets(*t, *area)) << level;
    }
    EXPECT_TRUE(meets(*areas[0], *areas[1]));
}

TEST_F(InfiniteGame, TwoTouchingTwinsMergeOnceIntoTheNextLevelAboveTheirMidpoint) {
    ObjectMerge* rest = g.Spawn(2, {3.5f, -7.3f}, true);
    ObjectMerge* a = g.Spawn(4, {-0.7f, -7.1f});
    ObjectMerge* b = g.Spawn(4, {0.65f, -7.1f});
    Ref<SceneObject> ra(a->gameObject()), rb(b->gameObject());
    const int mergePoint = a->m_objectType.MergePoint;
    int before = g.mgm().curGameScore;
    ASSERT_TRUE(g.StepUntil([&] { return a->isMergeEventStart; }, 1));
    EXPECT_EQ(g.mgm().curGameScore - before, mergePoint);
    Vec3 pa = a->gameObject()->position(), pb = b->gameObject()->position();

    // 0.2 s later both are gone and one level-5 jelly stands 1.5 above where they were.
    int frames = 0;
    ASSERT_TRUE(g.StepUntil([&] { return ++frames, !ra && !rb; }, 0.5));
    EXPECT_NEAR(frames / 60.0, 0.2, 0.04);
    ASSERT_EQ(JelliesOfLevel(g.play(), 5), 1);
    ObjectMerge* c = FirstOfLevel(g.play(), 5);
    EXPECT_TRUE(c->isMoveEnd);
    EXPECT_LT(c->gameObject()->localScale.x, 0.5f);  // growing from a tenth
    EXPECT_NEAR(c->gameObject()->position().x, (pa.x + pb.x) / 2, 0.3f);
    EXPECT_GT(c->gameObject()->position().y, (pa.y + pb.y) / 2 + 0.9f);
    EXPECT_EQ(g.mgm().curGameScore - before, mergePoint);  // credited once

    // The resting pile is frozen for 0.25 s, then moves again.
    auto* restBody = rest->gameObject()->GetComponent<Body2D>();
    EXPECT_EQ(restBody->bodyType(), BodyType::Static);
    g.h().StepSeconds(0.3);
    EXPECT_EQ(restBody->bodyType(), BodyType::Dynamic);
    g.h().StepSeconds(0.3);
    EXPECT_FLOAT_EQ(c->gameObject()->localScale.x, 1.f);
}

TEST_F(InfiniteGame, HeldJellyAndTopLevelJelliesDoNotMerge) {
    ObjectMerge* held = g.play().m_goDropTargetJelly->GetComponent<ObjectMerge>();
    Vec3 hang = held->gameObject()->position();
    ObjectMerge* twin =
        g.Spawn(held->level(), {hang.x + held->m_objectType.MoveAreaWidth / 75.f * 0.9f, hang.y}, true);
    g.Spawn(11, {-2.4f, -5.2f}, true);
    g.Spawn(11, {2.4f, -5.2f}, true);
    g.h().StepSeconds(1.5);
    EXPECT_FALSE(twin->isMergeEventStart);
    EXPECT_FALSE(held->isMergeEventStart);
    EXPECT_EQ(JelliesOfLevel(g.play(), 11), 2);
}

TEST_F(InfiniteGame, DroppedJellyRestsLandsWithThreeCuesAndTheNextIsHeldSoonAfter) {
    int level = g.play().m_goDropTargetJelly->GetComponent<ObjectMerge>()->level();
    Vec2 screen{Screen::width() * 0.3f, Screen::height() * 0.5f};
    // Lifted over the top 22 % of the screen: moves, does not drop.
    g.Tap({screen.x, Screen::height() * 0.9f});
    ASSERT_TRUE(g.play().m_goDropTargetJelly);
    EXPECT_TRUE(g.play().listDropJellyClone.empty());

    g.Tap(screen);
    ASSERT_EQ(g.play().listDropJellyClone.size(), 1u);
    ObjectMerge* dropped = g.play().listDropJellyClone[0]->GetComponent<ObjectMerge>();
    EXPECT_EQ(dropped->level(), level);
    EXPECT_FALSE(g.play().m_goDropTargetJelly);
    int frames = 0;
    ASSERT_TRUE(g.StepUntil([&] { return ++frames, static_cast<bool>(g.play().m_goDropTargetJelly); }, 1));
    EXPECT_NEAR(frames / 60.0, 0.4, 0.05);

    // Still falling from the top of the box, it is declared at rest by the one-second limit.
    int score = g.mgm().curGameScore;
    ASSERT_TRUE(g.StepUntil([&] { return dropped->isMoveEnd; }, 1.5));
    EXPECT_EQ(g.mgm().curGameScore - score, dropped->m_objectType.AddPoint);
    // Its first three contacts play the three landing cues; later ones play none.
    ASSERT_TRUE(g.StepUntil([&] { return dropped->m_i_bounceCount == 0; }, 3));
    g.h().StepSeconds(1);
    EXPECT_EQ(dropped->m_i_bounceCount, 0);
}

TEST_F(InfiniteGame, RestingJellyInTheEndZoneEndsTheGameTwoSecondsLaterUnlessItLeaves) {
    // A resting jelly held in the zone: the game ends 2 s after it got there.
    ObjectMerge* stuck = g.Spawn(3, {-3.0f, 4.3f}, true);
    stuck->gameObject()->GetComponent<Body2D>()->SetGravityScale(0);
    g.h().Step(2);
    ASSERT_TRUE(stuck->isGameOver);
    EXPECT_TRUE(g.mgm().isMessageFuncStop);
    g.h().StepSeconds(1.9);
    EXPECT_FALSE(PanelShown(E_UI::GameOver));
    g.h().StepSeconds(0.2);
    EXPECT_TRUE(PanelShown(E_UI::GameOver));
}

TEST_F(InfiniteGame, JellyThatLeavesTheEndZoneWithinTwoSecondsDoesNotEndTheGame) {
    ObjectMerge* stuck = g.Spawn(3, {-3.0f, 4.3f}, true);
    auto* body = stuck->gameObject()->GetComponent<Body2D>();
    body->SetGravityScale(0);
    g.h().Step(2);
    ASSERT_TRUE(stuck->isGameOver);
    body->SetGravityScale(1);  // it falls out of the zone
    g.h().StepSeconds(2.5);
    EXPECT_FALSE(stuck->isGameOver);
    EXPECT_FALSE(PanelShown(E_UI::GameOver));
    EXPECT_FALSE(g.mgm().isMessageFuncStop);
}

// Classic games with a stage row set up by the test.
class ClassicGame : public ::testing::Test {
protected:
    void Start(LevelClearData row) {
        GameScene::SkipTutorials();
        auto& rows = g.mgm().m_listLevelClearData;
        rows.assign(1, row);
        g.mgm().m_gamelevel = 1;
        g.mgm().GameStart();
        ASSERT_TRUE(
            g.StepUntil([&] { return !g.mgm().isMessageFuncStop && g.play().m_goDropTargetJelly; }, 5));
    }
    GameScene g;
};

TEST_F(ClassicGame, StageClearsOnlyWithTheGoalCountInTheBoxAndTheScoreRunsOn) {
    Start({1, 8, 2, 0, 0});
    g.Spawn(8, {-2.5f, -6.2f}, true);
    ObjectMerge* a = g.Spawn(7, {1.6f, -6.6f});
    g.Spawn(7, {3.4f, -6.6f});
    // One level-8 jelly and a merge that makes the second: that clears the stage.
    ASSERT_TRUE(g.StepUntil([&] { return a->isMergeEventStart; }, 2));
    EXPECT_FALSE(g.mgm().isLevelClear_FlowStar_Classic);
    ASSERT_TRUE(g.StepUntil([&] { return g.mgm().isLevelClear_FlowStar_Classic; }, 1));
    ASSERT_TRUE(g.StepUntil([&] { return PanelShown(E_UI::Result_Clear); }, 6));
    int score = g.mgm().curGameScore;
    EXPECT_EQ(g.mgm().m_gamelevel, 2);
    EXPECT_EQ(g.mgm().curGameScore, score);

    // Stage 2 lies past the one-row table: it repeats the last row.
    EXPECT_EQ(g.mgm().GetCurClearData().goalJellyLevel, 8);
    g.play().SetGameStart(false);
    EXPECT_EQ(g.mgm().curGameScore, score);
}

TEST_F(ClassicGame, GoalLevelJelliesDoNotMerge) {
    Start({1, 6, 3, 0, 0});
    ObjectMerge* a = g.Spawn(6, {-1.0f, -6.9f});
    g.Spawn(6, {1.05f, -6.9f});
    g.h().StepSeconds(1);
    EXPECT_FALSE(a->isMergeEventStart);
    EXPECT_EQ(JelliesOfLevel(g.play(), 6), 2);
}

TEST(ClassicTutorial, FirstStageHandsOutLevelsOneOneOneThenOneOrTwoThenTwoWithCaptions) {
    GameScene g;
    g.mgm().GameStart();  // first Classic game: the tutorial runs
    std::vector<int> held;
    Vec2 screen{Screen::width() * 0.5f, Screen::height() * 0.5f};
    for (int drop = 0; drop < 5; ++drop) {
        ASSERT_TRUE(
            g.StepUntil([&] { return !g.mgm().isMessageFuncStop && g.play().m_goDropTargetJelly; }, 6))
            << "drop " << drop;
        held.push_back(g.play().m_goDropTargetJelly->GetComponent<ObjectMerge>()->level());
        if (drop < 3) {
            EXPECT_TRUE(PanelShown(E_UI::Tutorial)) << drop;
            auto caption = [&](int i) {
                auto& t = i == 1   ? g.play().m_TutorialText_Step1
                          : i == 2 ? g.play().m_TutorialText_Step2
                                   : g.play().m_TutorialText_Step3;
                return t && t->gameObject()->activeSelf();
            };
            EXPECT_TRUE(caption(drop + 1)) << "caption " << drop + 1;
        }
        // Drop at alternating sides so that twins do not merge into the way.
        g.Tap({drop % 2 ? screen.x * 0.4f : screen.x * 1.6f, screen.y});
        g.h().StepSeconds(0.1);
    }
    EXPECT_EQ(held[0], 1);
    EXPECT_EQ(held[1], 1);
    EXPECT_EQ(held[2], 1);
    EXPECT_TRUE(held[3] == 1 || held[3] == 2);
    EXPECT_EQ(held[4], 2);
    EXPECT_FALSE(g.play().m_bTutorial);
    EXPECT_FALSE(PanelShown(E_UI::Tutorial));
}

}  // namespace
