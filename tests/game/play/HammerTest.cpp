// The hammer: arming, falling, smashing and its counts per mode.
#include <gtest/gtest.h>

#include "tests/game/play/PlayField.h"

namespace {

using namespace play_field;

TEST_F(PlayField, TheHammerArmsOnceFallsOnlyAfterHalfASecondAndSmashesWhatItHits) {
    // The count checked next is 5 because a classic game at stage one hands out five hammers
    // whatever was stored.
    StartClassic({1, 10, 1, 0, 0});
    ASSERT_EQ(play().m_i_pokeCount, 5);
    EXPECT_TRUE(Active(play().mGoPokeItem));
    ObjectMerge* target = OnFloor(3, 2.0f);
    ObjectMerge* bystander = OnFloor(1, -3.0f);
    Wait(0.3);
    // This reference keeps the jelly reachable, so the test can check that arming hides it and
    // that the hammer takes over its height.
    Ref<SceneObject> held = play().m_goDropTargetJelly;

    play().DropPoke();
    Ref<SceneObject> poke = play().mGoDropPoke;
    ASSERT_TRUE(poke);
    EXPECT_FALSE(held->activeSelf());
    EXPECT_TRUE(play().isDropPokeDontTouch);
    EXPECT_EQ(poke->position().y, held->position().y);
    // It must change nothing: the same hammer stays armed and the play field gains no second child
    // of that name.
    play().DropPoke();  // a second press while armed
    EXPECT_EQ(play().mGoDropPoke.get(), poke.get());
    EXPECT_EQ(ChildrenNamed(poke->name), 1);

    // Lifted within half a second of arming: the hammer only follows the finger.
    Vec2 aim{g.ToScreen({2.0f, 0}).x, Screen::height() * 0.5f};
    // Only about 0.2 s have passed since arming, so lifting the finger moves the hammer to x = 2
    // but spends nothing and leaves its body static.
    Wait(0.2);
    g.Tap(aim);
    EXPECT_EQ(play().mGoDropPoke.get(), poke.get());
    EXPECT_NEAR(poke->position().x, 2.0f, 0.01f);
    EXPECT_EQ(play().m_i_pokeCount, 5);
    EXPECT_EQ(poke->GetComponent<Body2D>()->bodyType(), BodyType::Static);

    // This brings the time since arming past 0.5 s (0.2 + 0.3 plus the frames of the tap), so the
    // same tap now lets the hammer go.
    Wait(0.3);
    // Read just before the release, so that the difference checked below holds only the points of
    // the smash.
    int score = mgm().curGameScore;
    g.Tap(aim);
    EXPECT_FALSE(play().mGoDropPoke);
    EXPECT_EQ(poke->GetComponent<Body2D>()->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(play().m_i_pokeCount, 4);
    EXPECT_EQ(data().GetClassicPokeCount(), 4);
    EXPECT_EQ(play().mTxtPokeCount->text(), "4");
    // The release was one frame ago; the thud follows 0.4 s after it.
    Wait(0.36);
    // At 0.36 s plus one frame the thud is not yet due; another 0.05 s passes the 0.4 s mark.
    EXPECT_EQ(g.FxPlays("fx_hammer"), 0);
    Wait(0.05);
    EXPECT_EQ(g.FxPlays("fx_hammer"), 1);

    ASSERT_TRUE(g.StepUntil([&] { return target->isMergeEventStart; }, 1.5));
    EXPECT_EQ(mgm().curGameScore - score, target->m_objectType.MergePoint);
    EXPECT_TRUE(InPlay(play(), 3).empty());  // it leaves the list at once
    EXPECT_FALSE(bystander->isMergeEventStart);
}

TEST_F(PlayField, DroppingResumesWithTheSameJellyAndTheHammerGoesThreeSecondsAfterItsRelease) {
    StartInfinite();
    Ref<SceneObject> held = play().m_goDropTargetJelly;
    Wait(0.1);
    play().DropPoke();
    Ref<SceneObject> poke = play().mGoDropPoke;
    Wait(0.5);
    g.Tap({Screen::width() * 0.5f, Screen::height() * 0.5f});
    ASSERT_FALSE(play().mGoDropPoke);
    EXPECT_EQ(data().GetInfinitePokeCount(), 4);
    // Drop mode ends about 1.5 s after the release: it is still on at 1.45 s and off at 1.55 s.
    // The hammer outlives it, present at 2.85 s and gone at 3.05 s.
    Wait(1.45);
    EXPECT_TRUE(play().m_isPokeDropMode);
    EXPECT_FALSE(held->activeSelf());
    Wait(0.1);
    EXPECT_FALSE(play().m_isPokeDropMode);
    EXPECT_FALSE(play().isDropPokeDontTouch);
    // The hidden jelly itself returns, not a new one of the same level.
    EXPECT_EQ(play().m_goDropTargetJelly.get(), held.get());
    EXPECT_TRUE(held->activeSelf());
    Wait(1.3);
    EXPECT_TRUE(poke);
    Wait(0.2);
    EXPECT_FALSE(poke);
}

TEST_F(PlayField, ClassicHammersAreFiveAgainAtStageOneAndNoneMeansNoHammer) {
    struct Case {
        int stage, stored, expected;
    };
    // Stage one ignores the 2 in store and writes 5 back, stage three keeps its 2, and a stored 0
    // stays 0 at stage two.
    for (Case c : {Case{1, 2, 5}, Case{3, 2, 2}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.stage);
        data().SetClassicPokeCount(c.stored);
        StartClassic({1, 10, 1, 0, 0}, c.stage);
        EXPECT_EQ(play().m_i_pokeCount, c.expected);
        EXPECT_EQ(data().GetClassicPokeCount(), c.expected);
        EXPECT_EQ(play().mTxtPokeCount->text(), std::to_string(c.expected));
        // With a count of 0 this press must neither create a hammer nor hide the held jelly, or
        // the player would have nothing left to drop.
        play().DropPoke();
        EXPECT_EQ(static_cast<bool>(play().mGoDropPoke), c.expected > 0);
        EXPECT_EQ(play().m_goDropTargetJelly->activeSelf(), c.expected == 0);
    }
}

TEST_F(PlayField, AHammerArmedWhenAGameEndsDoesNotLockTheNextGame) {
    StartClassic({1, 10, 1, 0, 0});
    // The hammer is armed but not released, so the touch lock is still set when the game ends.
    play().DropPoke();
    ASSERT_TRUE(play().isDropPokeDontTouch);
    mgm().GameOver(true);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_Fail); }, 6));
    MainGameUIManager::Instance()->GetUI<ResultPopup>(E_UI::Result_Fail)->OnClickBtnClassicRetry();
    ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 5));
    EXPECT_FALSE(play().isDropPokeDontTouch);
    play().DropPoke();
    EXPECT_TRUE(play().mGoDropPoke);
}

TEST_F(PlayField, ALevelElevenMergeEarnsAHammerInClassicAndInfiniteOnly) {
    struct Case {
        E_GameType mode;
        bool earns;
    };
    for (Case c : {Case{E_GameType::E_CLASSIC, true}, Case{E_GameType::E_INTINITE, true},
                   Case{E_GameType::E_TIMES_UP, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Both stores start at 3, so the one that must not change is checked too. Classic starts
        // at stage two below because stage one would reset its count to 5.
        data().SetClassicPokeCount(3);
        data().SetInfinitePokeCount(3);
        if (c.mode == E_GameType::E_CLASSIC) StartClassic({1, 11, 1, 0, 0}, 2);
        if (c.mode == E_GameType::E_INTINITE) StartInfinite();
        if (c.mode == E_GameType::E_TIMES_UP) StartTimeAttack();
        EXPECT_EQ(Active(play().mGoPokeItem), c.mode != E_GameType::E_TIMES_UP);
        int before = play().m_i_pokeCount;
        // The pair sits 4.3 units apart and has 0.6 s to become a single level 11 jelly.
        OnFloor(10, -2.15f);
        OnFloor(10, 2.15f);
        ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 11).size() == 1; }, 0.6));
        EXPECT_EQ(play().m_i_pokeCount, before + (c.earns ? 1 : 0));
        EXPECT_EQ(data().GetClassicPokeCount(), c.mode == E_GameType::E_CLASSIC ? 4 : 3);
        EXPECT_EQ(data().GetInfinitePokeCount(), c.mode == E_GameType::E_INTINITE ? 4 : 3);
        mgm().MoveLobby();
        Wait(0.1);
    }
}

}  // namespace
