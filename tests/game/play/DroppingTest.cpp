// Touches and drops as a player makes them, and the box between games.
#include <gtest/gtest.h>

#include "game/play/InGameSettingManager.h"
#include "tests/game/play/PlayField.h"

namespace {

using namespace play_field;

TEST_F(PlayField, ATapOnAHudButtonIsTheButtonsAlone) {
    StartClassic({1, 10, 1, 0, 0});
    SceneObject* hud = play().gameObject();
    Ref<SceneObject> held = play().m_goDropTargetJelly;
    float hangX = held->position().x;

    // The hammer arms and nothing is dropped or moved.
    g.TapOn(hud->Find("BtnHammer"));
    EXPECT_TRUE(play().m_isPokeDropMode);
    ASSERT_TRUE(play().mGoDropPoke);
    EXPECT_EQ(play().m_i_pokeCount, 5);
    EXPECT_TRUE(play().listDropJellyClone.empty());
    EXPECT_FLOAT_EQ(held->position().x, hangX);
    EXPECT_FLOAT_EQ(play().mGoDropPoke->position().x, hangX);

    // The home and info buttons open their panels without aiming the hammer.
    g.TapOn(hud->Find("BtnExit"));
    EXPECT_TRUE(MainGameUIManager::Instance()->isExitPopupShow);
    EXPECT_FLOAT_EQ(play().mGoDropPoke->position().x, hangX);
}

TEST_F(PlayField, TheInfoButtonNeitherAimsNorDrops) {
    StartInfinite();
    Ref<SceneObject> held = play().m_goDropTargetJelly;
    float hangX = held->position().x;
    g.TapOn(play().gameObject()->Find("BtnInfo"));
    EXPECT_TRUE(mgm().isMessageFuncStop);
    EXPECT_TRUE(play().listDropJellyClone.empty());
    EXPECT_FLOAT_EQ(held->position().x, hangX);
}

TEST_F(PlayField, TheTapThatStartsAGameDropsNothing) {
    auto* lobby = MainGameUIManager::Instance()->m_goListUI.at(static_cast<size_t>(E_UI::Lobby)).get();
    for (const char* card : {"Card_TimeAttack", "Card_Classic"}) {
        SCOPED_TRACE(card);
        MainGameUIManager::Instance()->AllHide();
        MainGameUIManager::Instance()->ShowLobby();
        g.h().Step();
        g.TapOn(lobby->Find(card));
        ASSERT_TRUE(Shown(E_UI::InGame));
        ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 5));
        Wait(0.5);
        EXPECT_TRUE(play().listDropJellyClone.empty());
        mgm().MoveLobby();
        Wait(0.1);
    }
}

// A jelly dropped right after the last one falls on its own: the next one appears above the last
// while it still falls, and neither takes the other's contact for a landing.
TEST_F(PlayField, DropsInQuickSuccessionAtTheCentreNeverStartTheGameOverCheck) {
    StartInfinite();
    Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    int drops = 0, pausedFrames = 0, heldLandings = 0;
    while (drops < 14) {
        ASSERT_TRUE(g.StepUntil(
            [&] {
                if (mgm().isMessageFuncStop) ++pausedFrames;
                ObjectMerge* held = play().m_goDropTargetJelly
                                        ? play().m_goDropTargetJelly->GetComponent<ObjectMerge>()
                                        : nullptr;
                if (held && (held->isEnterTrigger || held->bounceEnd || held->m_i_bounceCount != 3))
                    ++heldLandings;
                return Holding();
            },
            3))
            << "after drop " << drops;
        g.Tap(centre);
        ++drops;
    }
    Wait(1.5);
    EXPECT_EQ(heldLandings, 0);
    EXPECT_EQ(pausedFrames, 0);
    for (auto& r : play().listDropJellyClone) {
        auto* j = r ? r->GetComponent<ObjectMerge>() : nullptr;
        EXPECT_TRUE(!j || !j->isGameOver);
    }
}

// Only a released jelly takes its level's fall speed; merged and restored ones keep the template's.
TEST_F(PlayField, MergedAndRestoredJelliesFallAsTheirTemplates) {
    auto gravityOf = [](SceneObject* o) { return o->GetComponent<Body2D>()->gravityScale(); };
    auto* settings = InGameSettingManager::Instance();
    StartInfinite();
    Twins(8, 0.0f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 9).size() == 1; }, 0.5));
    float templateGravity = gravityOf(settings->listDropJellyOrigin.at(8).get());
    ASSERT_NE(templateGravity, mgm().m_ListJellySpeed.at(8));  // the two differ for level 9
    EXPECT_FLOAT_EQ(gravityOf(InPlay(play(), 9)[0]->gameObject()), templateGravity);

    Wait(1.5);
    g.h().engine().SendApplicationPause(true);  // keeps the board
    g.h().engine().SendApplicationPause(false);
    mgm().MoveLobby();
    Wait(0.1);
    StartInfinite();
    ASSERT_EQ(InPlay(play(), 9).size(), 1u);
    EXPECT_FLOAT_EQ(gravityOf(InPlay(play(), 9)[0]->gameObject()), templateGravity);
}

TEST_F(PlayField, TheDropGuideShowsAgainAfterAnInfiniteGame) {
    StartInfinite();
    EXPECT_TRUE(Active(play().tm_DropArea));
    mgm().MoveLobby();
    Wait(0.1);
    StartClassic({1, 10, 1, 0, 0});
    EXPECT_TRUE(Active(play().tm_DropArea));
}

int LiveChildren(SceneObject* o) {
    int n = 0;
    for (SceneObject* c : o->children()) n += !c->isDestroying();
    return n;
}

TEST_F(PlayField, ClearingTheFieldTakesTheBurstsWithIt) {
    // A merge's burst, cleared within its two seconds.
    StartInfinite();
    Twins(2, 0.0f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 3).size() == 1; }, 0.5));
    ASSERT_GT(ChildrenNamed(InPlay(play(), 3)[0]->m_goMergeEffectTemp->name), 0);
    mgm().MoveLobby();
    Wait(0.1);
    EXPECT_EQ(LiveChildren(play().m_tmDropsClones.get()), 0);

    // The last barrel's burst on a bonus stage's clear.
    StartClassic({1, 0, 1, 1, 0});
    BarrelAt(0, -0.39f);
    OnFloor(2, 0.55f);
    ObjectMerge* b = OnFloor(2, 1.65f);
    Wait(0.1);
    b->gameObject()->SetPosition(b->gameObject()->position() + Vec3{-0.15f, 0, 0});
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_Clear); }, 6));
    Wait(0.1);
    EXPECT_EQ(LiveChildren(play().m_tmDropsClones.get()), 0);
}

}  // namespace
