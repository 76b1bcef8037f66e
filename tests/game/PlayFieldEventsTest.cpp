// Barrels, bubbles, the hammer, combos, the Time Attack countdown and the Infinite board, played
// on the real play scene with real physics on the manual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/ComboEffect.h"
#include "game/DataManager.h"
#include "game/EffectManager.h"
#include "game/InGamePopup.h"
#include "game/JellyBody.h"
#include "game/MainGameManager.h"
#include "game/MainGameUIManager.h"
#include "game/ObjectMerge.h"
#include "game/panels/ResultPopup.h"
#include "platform/core/Debug.h"
#include "platform/device/Screen.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/CircleCollider.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/GameScene.h"

using namespace platform;
using testing_support::GameScene;

namespace {

// OnFloor and BarrelAt add a radius to this to get the height of a centre, so a body put there
// just touches the floor.
constexpr float kFloorY = -7.0f;  // top of the box floor

// False both for an empty slot and for a hidden panel. It reads the panel's own active flag, and
// an index past the end of the list throws.
bool Shown(E_UI panel) {
    auto* p = MainGameUIManager::Instance()->m_goListUI.at(static_cast<size_t>(panel)).get();
    return p && p->activeSelf();
}

// A Ref to a destroyed object tests false, so a destroyed object, an unset one and a hidden one
// all read as not active.
bool Active(const Ref<SceneObject>& o) {
    return o && o->activeSelf();
}

// Scans the board's list in its own order and skips emptied Refs. The result holds raw pointers,
// so use it before the next step: a merge may destroy the jellies it names.
std::vector<ObjectMerge*> InPlay(InGamePopup& play, int level) {
    std::vector<ObjectMerge*> out;
    for (auto& r : play.listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr; om && om->level() == level)
            out.push_back(om);
    return out;
}

// The radius of a jelly's own trigger area.
float Reach(ObjectMerge* jelly) {
    return jelly->gameObject()->GetComponent<CircleCollider>()->radius();
}

// The jelly's radius: its trigger area reaches 2 % beyond it.
float Radius(ObjectMerge* jelly) {
    // A trigger area of 1.02 gives a radius of 1. Placement needs the radius, as resting on the
    // floor by the trigger area would leave a gap of 2 %.
    return Reach(jelly) / 1.02f;
}

// Log lines that start with a prefix, from construction on.
class LogLines {
public:
    // The listener captures this object's address, so it must stay where it was built until the
    // destructor removes the listener. rfind with position 0 matches at the start of the message
    // only.
    explicit LogLines(std::string prefix) : prefix_(std::move(prefix)) {
        id_ = Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType) {
            if (m.rfind(prefix_, 0) == 0) lines.push_back(m);
        });
    }
    ~LogLines() { Debug::RemoveMessageListener(id_); }
    std::vector<std::string> lines;

private:
    std::string prefix_;
    int id_ = 0;
};

// A game on the play scene; tutorials are seen unless a test says otherwise.
class PlayField : public ::testing::Test {
protected:
    // Runs after the fixture has built its scene and before the test body. A test that wants a
    // tutorial deletes that tutorial's key afterwards.
    void SetUp() override { GameScene::SkipTutorials(); }

    InGamePopup& play() { return g.play(); }
    MainGameManager& mgm() { return g.mgm(); }
    DataManager& data() { return *DataManager::Instance(); }
    void Wait(double seconds) { g.h().StepSeconds(seconds); }
    // The usual sign that a game is ready for play: nothing holds the game's messages back and a
    // jelly waits to be dropped. Both are needed, since a tutorial or the end of a game sets
    // isMessageFuncStop.
    bool Holding() { return !mgm().isMessageFuncStop && play().m_goDropTargetJelly; }

    // A Classic game at `stage` over a table whose rows all read `row`.
    void StartClassic(LevelClearData row, int stage = 1) {
        // The table gets exactly `stage` rows, so the stage played is its last one, and as the
        // rows are equal it does not matter which is read. In the rows used here the fourth value
        // is the number of barrels and the fifth the bubble chance in percent.
        mgm().m_listLevelClearData.assign(static_cast<size_t>(stage), row);
        mgm().m_gamelevel = stage;
        mgm().GameStart();
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 5));
    }
    void StartInfinite() {
        mgm().GameStart_Infinite();
        ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 2));
    }
    void StartTimeAttack() {
        mgm().GameStart_TimeAttack();
        ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 2));
    }

    // A jelly lying on the floor with its centre at world x.
    ObjectMerge* OnFloor(int level, float x) {
        // The jelly has to exist before its radius can be read, so it is spawned at height 0 and
        // moved at once. No frame runs in between, so it never falls from there.
        ObjectMerge* j = g.Spawn(level, {x, 0});
        j->gameObject()->SetPosition({x, kFloorY + Radius(j), 0});
        return j;
    }
    // Barrel `i` of the stage, moved to lie on the floor at world x.
    SceneObject* BarrelAt(size_t i, float x) {
        // The stage must have been started with more than `i` barrels, or at() throws.
        SceneObject* b = play().mListGoBarrel.at(i).get();
        b->SetPosition({x, kFloorY + 0.55f, 0});  // the barrel's radius
        return b;
    }

    // Two touching twins on the floor around world x; they merge at once.
    void Twins(int level, float x) {
        // The first twin is created at x only to learn the radius, then shifted left by 0.95 r;
        // the second goes the same distance to the right. Their centres are 1.9 r apart where
        // touching takes 2 r, so they overlap by 0.1 r and the merge needs no push.
        ObjectMerge* a = OnFloor(level, x);
        float r = Radius(a);
        a->gameObject()->SetPosition(a->gameObject()->position() - Vec3{0.95f * r, 0, 0});
        OnFloor(level, x + 0.95f * r);
    }

    // Merges 1 s apart that create levels 3, 4 and 5, far enough apart not to meet; returns once the
    // level-5 jelly is there.
    void ChainToLevelFive() {
        // Two jellies of level n make one of level n + 1, so the pairs 2, 3 and 4 leave single
        // jellies of levels 3, 4 and 5 that cannot merge with each other. The board must hold no
        // level-5 jelly beforehand, as the last wait asks for exactly one.
        Twins(2, -3.0f);
        Wait(1.0);
        Twins(3, 0.0f);
        Wait(1.0);
        Twins(4, 3.0f);
        ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.5));
    }

    // Objects already marked for destruction stay among the children until the frame ends, so they
    // are left out of the count.
    int ChildrenNamed(const std::string& name) {
        int n = 0;
        for (SceneObject* o : play().m_tmDropsClones->children()) n += o->name == name && !o->isDestroying();
        return n;
    }

    GameScene g;
};

// Barrels ------------------------------------------------------------------------------------------

TEST_F(PlayField, BarrelsLieWithinTheBoxAtThreeHeights) {
    // Three barrels a start and ten starts give 30 positions, enough to expect every height and
    // both sides of the box to turn up.
    StartClassic({1, 10, 1, 3, 0});
    std::set<int> heights;
    float lo = 0, hi = 0;
    for (int start = 0; start < 10; ++start) {
        // StartClassic has laid the first set; the later rounds lay a new one on the same stage.
        if (start > 0) play().SetGameStart(false);
        ASSERT_EQ(play().mListGoBarrel.size(), 3u);
        for (auto& b : play().mListGoBarrel) {
            ASSERT_TRUE(Active(b));
            EXPECT_EQ(b->tag, "Barrel");
            EXPECT_EQ(b->parent(), play().m_tmDropsClones.get());
            Vec3 p = b->localPosition;
            EXPECT_GE(p.x, -4.5f);
            EXPECT_LE(p.x, 4.5f);
            // A height equal to its own rounding is a whole number, which makes the cast to int
            // below exact.
            EXPECT_EQ(p.y, std::round(p.y));
            heights.insert(static_cast<int>(p.y));
            lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        }
    }
    EXPECT_EQ(heights, (std::set<int>{-7, -6, -5}));
    // Positions beyond 2.5 on both sides show that the barrels spread over the box and do not
    // gather in its middle.
    EXPECT_LT(lo, -2.5f);
    EXPECT_GT(hi, 2.5f);
    // The field is cleared with its barrels.
    std::vector<Ref<SceneObject>> placed = play().mListGoBarrel;
    // The Refs were copied first because the list itself is emptied. They turn false only once the
    // step has let the frame end and the objects are destroyed.
    play().StopInGame();
    g.h().Step();
    EXPECT_TRUE(play().mListGoBarrel.empty());
    for (auto& b : placed) EXPECT_FALSE(b);
}

TEST_F(PlayField, BonusStageBarrelsBreakBesideMergesAndTheThirdClearsIt) {
    // With 0 as the second value, broken barrels count towards the goal, which is 3 here.
    StartClassic({1, 0, 3, 3, 0});
    // Each of the first two barrels ends up 1.06 from its jelly: -3.61 against -2.55, and -0.39
    // against -1.45. That is near enough to touch, while the jellies themselves are 1.10 apart and
    // do not yet merge. The third barrel is out of reach of both.
    SceneObject* b0 = BarrelAt(0, -3.61f);
    SceneObject* b1 = BarrelAt(1, -0.39f);
    SceneObject* b2 = BarrelAt(2, 3.61f);
    // The broken barrels are destroyed later in the test, after which the raw pointers must not be
    // used. The Refs can still be asked whether the objects exist.
    Ref<SceneObject> r0(b0), r1(b1), r2(b2);
    // Two level-2 jellies, each beside a barrel; then one is pushed against the other.
    ObjectMerge* a = OnFloor(2, -2.55f);
    ObjectMerge* b = OnFloor(2, -1.45f);
    // Gives physics time to report the contacts that fill each jelly's obstacle list; the merge
    // looks for barrels there.
    Wait(0.1);
    ASSERT_TRUE(b0->activeSelf());
    ASSERT_FALSE(a->isMergeEventStart);
    ASSERT_EQ(a->m_goListObstacle.size(), 1u);
    ASSERT_EQ(b->m_goListObstacle.size(), 1u);
    // Closes the gap between the two centres from 1.10 to 0.95, which starts the merge. Only b
    // moves, and b1 is already in its list, so that barrel breaks although b has moved away from
    // it.
    b->gameObject()->SetPosition(b->gameObject()->position() + Vec3{-0.15f, 0, 0});
    ASSERT_TRUE(g.StepUntil([&] { return a->isMergeEventStart; }, 0.5));
    // Both barrels break at once, each with its crash, and count towards the goal.
    EXPECT_FALSE(b0->activeSelf());
    EXPECT_FALSE(b1->activeSelf());
    EXPECT_TRUE(b2->activeSelf());
    EXPECT_EQ(play().m_i_barrelDestroyCount, 2);
    EXPECT_EQ(g.FxPlays("fx_jelly_barrelcrash"), 2);
    EXPECT_EQ(ChildrenNamed("BarrelBurst"), 2);
    // The barrels break when the merge starts, but the new jelly comes a little later, and the
    // goal text is read after that.
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 3).size() == 1; }, 0.5));
    EXPECT_EQ(play().m_txtClearJellyTop->text(), "2/3");
    EXPECT_FALSE(mgm().isLevelClear_FlowStar_Classic);
    Wait(1.0);
    EXPECT_EQ(ChildrenNamed("BarrelBurst"), 0);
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
    // One level-3 jelly from each merge; they lie too far apart to have merged with each other.
    EXPECT_EQ(InPlay(play(), 3).size(), 2u);
}

// A touched barrel stays in the jelly's obstacle list after contact ends, until it is some
// distance away. At 1.8 it is still listed and breaks; at 2.5 it has been dropped from the list
// and survives the same merge.
TEST_F(PlayField, ABarrelLeftByLessThanTwoUnitsStillBreaksAtTheJellysNextMerge) {
    struct Case {
        float leftAt;  // where the barrel goes after the touch, from the jelly
        bool breaks;
    };
    for (Case c : {Case{1.8f, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.leftAt);
        StartClassic({1, 10, 1, 1, 0});
        // 1.15 from the jelly is a touch, so the barrel enters the list before it is moved away.
        SceneObject* barrel = BarrelAt(0, -1.15f);
        ObjectMerge* a = OnFloor(3, 0);
        Wait(0.1);
        ASSERT_EQ(a->m_goListObstacle.size(), 1u);
        barrel->localPosition.x = a->gameObject()->localPosition.x - c.leftAt;
        Wait(0.1);
        EXPECT_EQ(a->m_goListObstacle.size(), c.breaks ? 1u : 0u);

        // The twin waits at 1.25, out of contact, so the obstacle list is settled before the push
        // to 1.10 starts the merge.
        ObjectMerge* b = OnFloor(3, 1.25f);
        Wait(0.05);
        ASSERT_FALSE(a->isMergeEventStart);
        b->gameObject()->SetPosition(b->gameObject()->position() + Vec3{-0.15f, 0, 0});
        ASSERT_TRUE(g.StepUntil([&] { return a->isMergeEventStart; }, 0.5));
        EXPECT_EQ(barrel->activeSelf(), !c.breaks);
        EXPECT_EQ(play().m_i_barrelDestroyCount, c.breaks ? 1 : 0);
        // Lets the merge finish before the next case starts a new game.
        Wait(0.5);
    }
}

// Bubbles ------------------------------------------------------------------------------------------

TEST_F(PlayField, ATwinTouchingABubbleIsSpentWithoutPointsAndFreesTheBubbledJelly) {
    StartClassic({1, 10, 1, 0, 0});
    ObjectMerge* bubbled = OnFloor(4, 0);
    bubbled->SetBubble(true);
    // Kept apart from the jelly's own field, so the shell can still be examined once the bubble
    // has burst.
    Ref<SceneObject> shell = bubbled->m_goBubble;
    ASSERT_TRUE(Active(shell));
    Wait(0.1);
    int score = mgm().curGameScore;

    ObjectMerge* twin = OnFloor(4, -1.45f);
    Ref<SceneObject> twinObject(twin->gameObject());
    // Only the twin goes through a merge event. The bubbled jelly loses its shell and stays, which
    // is why its own flag must remain false.
    ASSERT_TRUE(g.StepUntil([&] { return twin->isMergeEventStart; }, 0.3));
    EXPECT_FALSE(bubbled->m_isBubble);
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_FALSE(bubbled->isMergeEventStart);
    EXPECT_EQ(ChildrenNamed("BubbleBurst"), 1);
    // Long enough for both the spent twin and the burst effect to be destroyed.
    Wait(1.1);
    EXPECT_FALSE(twinObject);
    EXPECT_EQ(ChildrenNamed("BubbleBurst"), 0);
    EXPECT_EQ(InPlay(play(), 4), std::vector<ObjectMerge*>{bubbled});
    EXPECT_TRUE(InPlay(play(), 5).empty());
    EXPECT_EQ(mgm().curGameScore, score);

    // Freed, it merges with the next level-4 jelly like any other (and is gone after it).
    const int mergePoint = bubbled->m_objectType.MergePoint;
    OnFloor(4, bubbled->gameObject()->position().x + 1.4f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.6));
    EXPECT_TRUE(InPlay(play(), 4).empty());
    EXPECT_EQ(mgm().curGameScore - score, mergePoint);
}

TEST_F(PlayField, ABubbleIgnoresOtherLevelsAndOtherBubbles) {
    struct Case {
        int bubbledLevel;
        bool visitorBubbled;
    };
    // One game serves both cases: a plain level-4 visitor beside a level-5 bubble, then two
    // bubbled jellies of the same level.
    StartClassic({1, 10, 1, 0, 0});
    for (Case c : {Case{5, false}, Case{4, true}}) {
        SCOPED_TRACE(c.bubbledLevel);
        ObjectMerge* bubbled = OnFloor(c.bubbledLevel, -1.5f);
        bubbled->SetBubble(true);
        // Measured from the bubbled jelly's own reach, so the visitor lies equally close to it
        // whether that jelly is of level 5 or 4.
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
        // The board must be empty before the next case, since the count of two above covers
        // everything in play. The step lets the cleared jellies be destroyed.
        play().StopInGame();
        g.h().Step();
    }
}

TEST_F(PlayField, ThePreviewMarksABubbledNextJelly) {
    // Chances of 0 and 100 percent take the luck out of the draw, so both outcomes can be checked
    // exactly.
    for (int percent : {0, 100}) {
        SCOPED_TRACE(percent);
        StartClassic({1, 10, 1, 0, percent});
        // Entry 0 is the jelly in hand and entry 1 the one that follows it; the preview shows
        // entry 1.
        ASSERT_EQ(play().listNextDropJelly.size(), 2u);
        bool next = play().listNextDropJelly[1]->GetComponent<ObjectMerge>()->m_isBubble;
        EXPECT_EQ(next, percent == 100);
        EXPECT_EQ(Active(play().mGoNextJellyBubble), percent == 100);
    }
}

// Hammer -------------------------------------------------------------------------------------------

TEST_F(PlayField, TheHammerArmsOnceFallsOnlyAfterHalfASecondAndSmashesWhatItHits) {
    // Timing decides what a lifted finger does. The first tap comes about 0.2 s after arming and
    // only moves the hammer; the second comes after a further 0.3 s, past the half second, and
    // releases it.
    StartClassic({1, 10, 1, 0, 0});
    ASSERT_EQ(play().m_i_pokeCount, 5);
    EXPECT_TRUE(Active(play().mGoPokeItem));
    ObjectMerge* target = OnFloor(3, 2.0f);
    ObjectMerge* bystander = OnFloor(1, -3.0f);
    Wait(0.3);
    // The hammer takes this jelly's place, at the same height, and the jelly is hidden, not
    // destroyed.
    Ref<SceneObject> held = play().m_goDropTargetJelly;

    play().DropPoke();
    Ref<SceneObject> poke = play().mGoDropPoke;
    ASSERT_TRUE(poke);
    EXPECT_FALSE(held->activeSelf());
    EXPECT_TRUE(play().isDropPokeDontTouch);
    EXPECT_EQ(poke->position().y, held->position().y);
    // Must neither replace the armed hammer nor add a second one, so both the Ref and the number
    // of children are compared.
    play().DropPoke();  // a second press while armed
    EXPECT_EQ(play().mGoDropPoke.get(), poke.get());
    EXPECT_EQ(ChildrenNamed(poke->name), 1);

    // Lifted within half a second of arming: the hammer only follows the finger.
    Vec2 aim{g.ToScreen({2.0f, 0}).x, Screen::height() * 0.5f};
    Wait(0.2);
    g.Tap(aim);
    EXPECT_EQ(play().mGoDropPoke.get(), poke.get());
    EXPECT_NEAR(poke->position().x, 2.0f, 0.01f);
    EXPECT_EQ(play().m_i_pokeCount, 5);
    // A static body does not fall, so the hammer hangs until its release makes it dynamic.
    EXPECT_EQ(poke->GetComponent<Body2D>()->bodyType(), BodyType::Static);

    Wait(0.3);
    int score = mgm().curGameScore;
    g.Tap(aim);
    // The play field lets go of the hammer at its release, though the object lives on; the local
    // Ref follows it from here. The hammer is paid for now, not when it was armed.
    EXPECT_FALSE(play().mGoDropPoke);
    EXPECT_EQ(poke->GetComponent<Body2D>()->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(play().m_i_pokeCount, 4);
    EXPECT_EQ(data().GetClassicPokeCount(), 4);
    EXPECT_EQ(play().mTxtPokeCount->text(), "4");
    // The release was one frame ago; the thud follows 0.4 s after it.
    Wait(0.36);
    EXPECT_EQ(g.FxPlays("fx_hammer"), 0);
    Wait(0.05);
    EXPECT_EQ(g.FxPlays("fx_hammer"), 1);

    // The hit uses the jelly's merge event without a partner: it scores once, leaves the list and
    // creates no new jelly. The distant level-1 jelly shows that nothing else is struck.
    ASSERT_TRUE(g.StepUntil([&] { return target->isMergeEventStart; }, 1.5));
    EXPECT_EQ(mgm().curGameScore - score, target->m_objectType.MergePoint);
    EXPECT_TRUE(InPlay(play(), 3).empty());  // it leaves the list at once
    EXPECT_FALSE(bystander->isMergeEventStart);
}

// Times count from the release. At about 1.45 s dropping is still blocked and at 1.55 s it is
// back, so it resumes after 1.5 s. At 2.85 s the hammer still exists and at 3.05 s it is gone.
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
    Wait(1.45);
    EXPECT_TRUE(play().m_isPokeDropMode);
    EXPECT_FALSE(held->activeSelf());
    Wait(0.1);
    EXPECT_FALSE(play().m_isPokeDropMode);
    EXPECT_FALSE(play().isDropPokeDontTouch);
    // The very same object comes back, not a new jelly of the same level.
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
    // Stage 1 turns a stored 2 into 5, stage 3 keeps its stored 2, and a stored 0 at stage 2 stays
    // 0. The last case shows that arming with no hammers leaves the jelly in hand.
    for (Case c : {Case{1, 2, 5}, Case{3, 2, 2}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.stage);
        data().SetClassicPokeCount(c.stored);
        StartClassic({1, 10, 1, 0, 0}, c.stage);
        EXPECT_EQ(play().m_i_pokeCount, c.expected);
        EXPECT_EQ(data().GetClassicPokeCount(), c.expected);
        EXPECT_EQ(play().mTxtPokeCount->text(), std::to_string(c.expected));
        play().DropPoke();
        EXPECT_EQ(static_cast<bool>(play().mGoDropPoke), c.expected > 0);
        EXPECT_EQ(play().m_goDropTargetJelly->activeSelf(), c.expected == 0);
    }
}

// Ending a game with a hammer in the air must clear both the lock and the armed hammer, or the
// next game could neither drop a jelly nor arm again. The second DropPoke checks that by use.
TEST_F(PlayField, AHammerArmedWhenAGameEndsDoesNotLockTheNextGame) {
    StartClassic({1, 10, 1, 0, 0});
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
        data().SetClassicPokeCount(3);
        data().SetInfinitePokeCount(3);
        // Stage 2 keeps the stored 3; stage 1 would raise it to 5 and hide where the extra hammer
        // came from.
        if (c.mode == E_GameType::E_CLASSIC) StartClassic({1, 11, 1, 0, 0}, 2);
        if (c.mode == E_GameType::E_INTINITE) StartInfinite();
        if (c.mode == E_GameType::E_TIMES_UP) StartTimeAttack();
        EXPECT_EQ(Active(play().mGoPokeItem), c.mode != E_GameType::E_TIMES_UP);
        // Read after the start, so only the gain from the merge is measured, whatever number the
        // mode began with.
        int before = play().m_i_pokeCount;
        OnFloor(10, -2.15f);
        OnFloor(10, 2.15f);
        ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 11).size() == 1; }, 0.6));
        EXPECT_EQ(play().m_i_pokeCount, before + (c.earns ? 1 : 0));
        // Each mode has a store of its own: a hammer earned in Classic makes that one 4 and leaves
        // Infinite at 3, and the other way round. Time Attack changes neither.
        EXPECT_EQ(data().GetClassicPokeCount(), c.mode == E_GameType::E_CLASSIC ? 4 : 3);
        EXPECT_EQ(data().GetInfinitePokeCount(), c.mode == E_GameType::E_INTINITE ? 4 : 3);
        mgm().MoveLobby();
        Wait(0.1);
    }
}

// Combos -------------------------------------------------------------------------------------------

// The announcements on show, as (language, index) pairs.
using Shows = std::vector<std::pair<std::string, int>>;

// Looks through both languages, so an announcement in the wrong language, or two at once, fails
// the comparison as well.
Shows ComboShown(ComboEffect& combo) {
    Shows out;
    for (int i = 0; i < static_cast<int>(combo.m_listEffectEn.size()); ++i)
        if (Active(combo.m_listEffectEn[i])) out.emplace_back("en", i);
    for (int i = 0; i < static_cast<int>(combo.m_listEffectJp.size()); ++i)
        if (Active(combo.m_listEffectJp[i])) out.emplace_back("jp", i);
    return out;
}

// Adds up the plays of every combo voice in both languages. The counts run on through a test, so
// callers compare a value taken before with one taken after.
int ComboVoices(GameScene& g) {
    int n = 0;
    for (int level = 3; level <= 11; ++level)
        for (bool jp : {false, true}) n += g.FxPlays(EffectManager::ComboSoundName(level, jp));
    return n;
}

// The picture's index is the highest level minus 3, held to the last entry of the list. Level 5
// gives 5 - 3 = 2; with two entries left it becomes 1, and the voice follows the index back to
// level 4.
TEST_F(PlayField, ThreeQuickMergesAreAnnouncedOnceByTheirHighestLevel) {
    struct Case {
        int language;      // 0 Japanese, 1 English
        size_t entries;    // announcements kept in each list; 0: all of the scene's
        std::string list;  // where the announcement shows
        int index;         // which one
        std::string voice;
    };
    StartInfinite();
    ComboEffect& combo = *play().comboEffect;
    for (const Case& c :
         {Case{1, 0, "en", 2, "fx_jelly_combo_5_en"}, Case{0, 0, "jp", 2, "fx_jelly_combo_5_jp"},
          Case{1, 2, "en", 1, "fx_jelly_combo_4_en"}}) {
        SCOPED_TRACE(c.voice + " " + std::to_string(c.entries));
        data().SetLanguage(c.language);
        // The lists stay cut for the rest of the test, so this case has to come last.
        if (c.entries) {
            combo.m_listEffectEn.resize(c.entries);
            combo.m_listEffectJp.resize(c.entries);
        }
        LogLines log("ComoboEffect:");
        int voices = ComboVoices(g);
        ChainToLevelFive();
        ASSERT_EQ(InPlay(play(), 3).size(), 1u);
        ASSERT_EQ(InPlay(play(), 4).size(), 1u);
        // The combo closes 1.5 s after its last merge: nothing shows at 1.45 s, and the
        // announcement is there at 1.55 s. Each merge in the chain comes about 1 s after the one
        // before, within that time.
        Wait(1.45);
        EXPECT_TRUE(ComboShown(combo).empty());
        EXPECT_EQ(ComboVoices(g), voices);
        Wait(0.1);
        EXPECT_EQ(ComboShown(combo), (Shows{{c.list, c.index}}));
        EXPECT_EQ(g.FxPlays(c.voice), 1);
        EXPECT_EQ(ComboVoices(g), voices + 1);
        EXPECT_EQ(log.lines,
                  std::vector<std::string>{"ComoboEffect: index:" + std::to_string(c.index) + " / combo:3"});
        EXPECT_EQ(play().m_iGameMergeComboCount, 0);
        Wait(2.0);
        EXPECT_TRUE(ComboShown(combo).empty());
        // Clears the leftover jellies of levels 3, 4 and 5; otherwise the next chain would merge
        // with them and reach other levels.
        play().StopInGame();
        g.h().Step();
    }
}

TEST_F(PlayField, AnnouncementsPastTheSixthBringTheExtraDecorationUntilTheNextOne) {
    StartInfinite();
    data().SetLanguage(1);
    ComboEffect& combo = *play().comboEffect;
    // The decoration is scene data; the test lends one.
    SceneObject* extra = combo.gameObject()->parent()->CreateChild("ComboExtra");
    // Starts hidden, so finding it active later proves that the announcement switched it on.
    extra->SetActive(false);
    combo.m_ComboEffectC = extra;
    // A chain whose highest level is 9.
    Twins(8, 1.5f);
    Wait(1.0);
    Twins(2, -3.5f);
    Wait(1.0);
    Twins(1, -2.0f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 2).size() == 1; }, 0.5));
    ASSERT_EQ(InPlay(play(), 9).size(), 1u);
    Wait(1.55);
    EXPECT_EQ(ComboShown(combo), (Shows{{"en", 6}}));
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(g.FxPlays("fx_jelly_combo_9_en"), 1);
    // The picture goes after 2 s; the decoration stays until the next announcement.
    Wait(2.0);
    EXPECT_TRUE(ComboShown(combo).empty());
    EXPECT_TRUE(extra->activeSelf());
    play().StopInGame();
    g.h().Step();  // the old board goes at the end of a frame
    // Level 5 gives index 2, which needs no decoration, so this announcement has to switch the old
    // one off.
    ChainToLevelFive();
    Wait(1.55);
    EXPECT_EQ(ComboShown(combo), (Shows{{"en", 2}}));
    EXPECT_FALSE(extra->activeSelf());
}

TEST_F(PlayField, TwoMergesAnnounceNothing) {
    StartInfinite();
    LogLines log("ComoboEffect:");
    Twins(3, -2.5f);
    Wait(1.0);
    Twins(4, 2.0f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.5));
    // Well past the 1.5 s at which a combo closes. The count and the level must return to 0 even
    // when nothing was announced, or these two merges would add to the next combo.
    Wait(2.0);
    EXPECT_TRUE(ComboShown(*play().comboEffect).empty());
    EXPECT_EQ(ComboVoices(g), 0);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(play().m_iGameMergeComboCount, 0);
    EXPECT_EQ(play().m_iGameMergeComboJellyLevel, 0);
}

// Time Attack countdown ------------------------------------------------------------------------------

const Color kTimeBlue{0, 91 / 255.f, 219 / 255.f, 1};
const Color kTimeRed{1, 0, 0, 1};

class Countdown : public PlayField {
protected:
    Text& label() { return *play().mTxtTimesUpText; }
    bool warning() { return Active(play().mGoTimesUpWarning); }
    // Plays since the scene was built, not since the current game began, so tests with several
    // games subtract an earlier value.
    int alerts() { return g.FxPlays("fx_timealert"); }
    // A Time Attack game of `seconds`, stepped to just after its first tick.
    void Start(int seconds) {
        // Set before the game starts, because the first tick already shows this value.
        mgm().m_iTimeAttackTime = seconds;
        StartTimeAttack();
    }
};

TEST_F(Countdown, StartsAtTwoMinutesAndTicksEverySecond) {
    // The first tick comes at the start and shows the full time, so 2:00 stands for a whole
    // second: it is still there after 0.95 s and has become 1:59 after 1.05 s.
    Start(120);
    EXPECT_TRUE(Active(play().mGoTime));
    EXPECT_EQ(label().text(), "2:00");
    EXPECT_EQ(label().color, kTimeBlue);
    EXPECT_FALSE(warning());
    Wait(0.95);
    EXPECT_EQ(label().text(), "2:00");
    Wait(0.1);
    EXPECT_EQ(label().text(), "1:59");
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Countdown, WarnsForOneSecondAtSixtyAndAtThirtySeconds) {
    for (int mark : {60, 30}) {
        SCOPED_TRACE(mark);
        int before = alerts();
        // Starting one second above the mark shows the clock without a warning first. For 60, the
        // first tick shows 1:01 and the second 1:00.
        Start(mark + 1);
        EXPECT_FALSE(warning());
        Wait(1.05);
        EXPECT_EQ(label().text(), mark == 60 ? "1:00" : "0:30");
        EXPECT_TRUE(warning());
        EXPECT_EQ(alerts(), before + 1);
        // This is 1.90 s after the start and the next check is at 2.10 s, so the warning ends with
        // the tick that follows the mark.
        Wait(0.85);
        EXPECT_TRUE(warning());
        Wait(0.2);
        EXPECT_FALSE(warning());
        EXPECT_EQ(alerts(), before + 1);
        EXPECT_EQ(label().color, kTimeBlue);
        // Ends this game so that its clock does not run on into the next round.
        mgm().MoveLobby();
        Wait(0.1);
    }
}

TEST_F(Countdown, TheLastTenSecondsWarnEverySecondInRedAndZeroEndsWithTimesUp) {
    Start(11);
    EXPECT_EQ(label().text(), "0:11");
    EXPECT_EQ(label().color, kTimeBlue);
    // Moves the checks 0.05 s behind the ticks, so that none falls on the frame of a tick.
    Wait(0.05);  // between ticks
    for (int left = 10; left >= 1; --left) {
        Wait(1.0);
        SCOPED_TRACE(left);
        EXPECT_EQ(label().text(), "0:" + std::string(left < 10 ? "0" : "") + std::to_string(left));
        EXPECT_EQ(label().color, kTimeRed);
        EXPECT_TRUE(warning());
        // One alert for each second shown: the first at 0:10, where 11 - 10 = 1, and the tenth at
        // 0:01. Zero adds none.
        EXPECT_EQ(alerts(), 11 - left);
    }
    // No jelly lies in the end zone: time alone ends the game, 2 s after 0:00.
    int overs = g.FxPlays("fx_jelly_over");
    Wait(1.0);
    EXPECT_EQ(label().text(), "0:00");
    EXPECT_FALSE(warning());
    EXPECT_EQ(alerts(), 10);
    EXPECT_TRUE(mgm().isMessageFuncStop);
    EXPECT_FALSE(play().IsInvoking("UpdateTimesUpTick"));
    // The zero tick was about 0.05 s ago, so the checks fall at roughly 1.95 s and 2.15 s, on
    // either side of the 2 s delay.
    Wait(1.9);
    EXPECT_FALSE(Shown(E_UI::TimesUp));
    Wait(0.2);
    EXPECT_TRUE(Shown(E_UI::TimesUp));
    EXPECT_FALSE(Shown(E_UI::GameOver));
    EXPECT_EQ(g.FxPlays("fx_jelly_over"), overs + 1);
}

TEST_F(Countdown, AGameEndedByTheEndZoneShowsGameOverAndStopsTheClock) {
    Start(120);
    ObjectMerge* stuck = g.Spawn(3, {-3.0f, 4.3f}, true);
    // Without gravity the jelly hangs at height 4.3, inside the end zone, long enough to end the
    // game.
    stuck->gameObject()->GetComponent<Body2D>()->SetGravityScale(0);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 2.5));
    EXPECT_FALSE(Shown(E_UI::TimesUp));
    int left = play().GetTimesUpRemainTime();
    // The game ended with more than 100 s to go, so time cannot be the cause. The same value two
    // seconds later shows that the ticks have stopped.
    EXPECT_GT(left, 100);
    Wait(2.0);
    EXPECT_EQ(play().GetTimesUpRemainTime(), left);
}

TEST_F(Countdown, OnTheFirstGameTheClockStartsWhenTheTutorialCloses) {
    PlayerPrefs::DeleteKey("ViewTutorial_TimeAttack");
    // Started directly, as StartTimeAttack waits for a jelly in hand and for messages to run, and
    // the open tutorial holds messages back.
    mgm().GameStart_TimeAttack();
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Tutorial_TimeAttack); }, 1));
    Wait(3.0);
    EXPECT_EQ(play().GetTimesUpRemainTime(), 120);
    EXPECT_EQ(label().text(), "2:00");
    EXPECT_TRUE(mgm().isMessageFuncStop);
    Vec2 top{Screen::width() * 0.5f, Screen::height() * 0.9f};
    g.Tap(top);  // the next page
    EXPECT_TRUE(Shown(E_UI::Tutorial_TimeAttack));
    g.Tap(top);
    EXPECT_FALSE(Shown(E_UI::Tutorial_TimeAttack));
    EXPECT_FALSE(mgm().isMessageFuncStop);
    // Closing the tutorial ticks at once. A tick shows the remaining time and then takes one off,
    // so the label reads 2:00 while 119 is left.
    EXPECT_EQ(play().GetTimesUpRemainTime(), 119);
    EXPECT_EQ(label().text(), "2:00");
    Wait(1.05);
    EXPECT_EQ(label().text(), "1:59");
}

TEST_F(Countdown, LeavingForTheLobbyStopsTheClock) {
    Start(3);
    mgm().MoveLobby();
    // Three seconds of play and the 2 s before the end panel make 5 s, so a clock left running
    // would have shown it by now.
    Wait(6.0);
    EXPECT_TRUE(Shown(E_UI::Lobby));
    EXPECT_FALSE(Shown(E_UI::TimesUp));
    EXPECT_FALSE(Shown(E_UI::GameOver));
    EXPECT_FALSE(mgm().isMessageFuncStop);
}

// Infinite board -----------------------------------------------------------------------------------

struct JellyPose {
    int level;
    Vec3 at;
    float angle;
};

std::vector<JellyPose> Board(InGamePopup& play) {
    std::vector<JellyPose> out;
    for (auto& r : play.listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr)
            out.push_back({om->level(), r->position(), r->localEulerAngles.z});
    return out;
}

std::vector<JellyPose> Stored(const InfiniteModeSaveDataPref& pref) {
    std::vector<JellyPose> out;
    for (auto& j : pref.listJellyData)
        out.push_back({j.iLevel, {j.vecSavePos_X, j.vecSavePos_Y, j.vecSavePos_Z}, j.vecLocalEulerAngles_Z});
    return out;
}

// Compares entry by entry, so the order must match as well as the contents. Angles get ten times
// the tolerance because they are in degrees: 0.02 for positions means 0.2 degrees. Unequal sizes
// stop the check before any indexing.
void ExpectSameBoard(const std::vector<JellyPose>& got, const std::vector<JellyPose>& want, float tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].level, want[i].level);
        EXPECT_NEAR(got[i].at.x, want[i].at.x, tolerance);
        EXPECT_NEAR(got[i].at.y, want[i].at.y, tolerance);
        EXPECT_NEAR(got[i].angle, want[i].angle, 10 * tolerance);
    }
}

class InfiniteBoard : public PlayField {
protected:
    // Jellies of levels 1 to 4 in turn on a grid, turned and floating so that the board holds still.
    void Lay(int count) {
        // Four to a row: jelly 5 is of level 2, in column 1 of row 1, at (-1.1, -3.0), turned by
        // 125 degrees. Neighbours in a row differ in level, and equal levels sit 2.5 apart in a
        // column, so nothing merges.
        for (int i = 0; i < count; ++i) {
            ObjectMerge* j =
                g.Spawn(i % 4 + 1, {-3.3f + 2.2f * static_cast<float>(i % 4), -5.5f + 2.5f * (i / 4)});
            j->gameObject()->localEulerAngles = {0, 0, 25.f * static_cast<float>(i)};
            JellyBody::SetGravityScale(*j->gameObject(), 0);
        }
        Wait(0.2);
    }
    // A missing list and an empty one both come back as no save, so a test can ask one question.
    // The entry is returned as a copy and later changes to the store do not reach it.
    std::optional<InfiniteModeSaveDataPref> Saved() {
        auto list = data().GetInfiniteSaveDataPref();
        if (!list || list->empty()) return std::nullopt;
        return list->front();
    }
    // Through the back key and the exit question's OK.
    void LeaveThroughTheExitQuestion() {
        // Takes the player's way out, through input, and not a direct call to MoveLobby. The tap
        // aims at the centre of the button's screen rectangle, so the layout has to place it
        // properly too.
        g.h().PressBack();
        ASSERT_TRUE(Shown(E_UI::CommonPopup));
        SceneObject* ok = MainGameUIManager::Instance()
                              ->m_goListUI.at(static_cast<size_t>(E_UI::CommonPopup))
                              ->Find("Popup/BtnOK");
        ASSERT_NE(ok, nullptr);
        Rect r = ok->GetComponent<RectTransform>()->screenRect();
        g.Tap({r.x + r.width / 2, r.y + r.height / 2});
        ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Lobby); }, 1));
    }
    // Call only while a jelly is in hand; there is no check for an empty Ref.
    int HeldLevel() { return play().m_goDropTargetJelly->GetComponent<ObjectMerge>()->level(); }
};

TEST_F(InfiniteBoard, ABoardLeftThroughTheExitQuestionComesBackAsItWas) {
    StartInfinite();
    Lay(12);
    // Everything to compare is noted now, since leaving empties the board.
    std::vector<JellyPose> before = Board(play());
    ASSERT_EQ(play().listNextDropJelly.size(), 2u);
    int held = HeldLevel();
    int next = play().listNextDropJelly[1]->GetComponent<ObjectMerge>()->level();
    SpriteRef preview = play().m_imgNextJelly->sprite;
    ASSERT_TRUE(preview);

    LeaveThroughTheExitQuestion();
    EXPECT_TRUE(play().listDropJellyClone.empty());
    std::optional<InfiniteModeSaveDataPref> saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->listNextJelly, (std::vector<int>{held, next}));
    // The save is taken some frames after the note, so a little drift is allowed. The restored
    // board is compared before any frame runs, hence the much tighter 1e-4 below.
    ExpectSameBoard(Stored(*saved), before, 0.02f);

    mgm().GameStart_Infinite();
    ExpectSameBoard(Board(play()), Stored(*saved), 1e-4f);
    for (auto& r : play().listDropJellyClone) {
        auto* om = r->GetComponent<ObjectMerge>();
        // Restored jellies must count as dropped and landed, and their bodies must be dynamic so
        // that they go on taking part in play.
        EXPECT_TRUE(om->isMoveEnd && om->isDropStarted);
        EXPECT_EQ(r->GetComponent<Body2D>()->bodyType(), BodyType::Dynamic);
    }
    // The board is back within the call, but the jelly in hand arrives later, so its level is read
    // only after the wait.
    EXPECT_FALSE(play().m_goDropTargetJelly);
    ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 0.6));
    EXPECT_EQ(HeldLevel(), held);
    EXPECT_EQ(play().listNextDropJelly[1]->GetComponent<ObjectMerge>()->level(), next);
    EXPECT_EQ(play().m_imgNextJelly->sprite, preview);
    // The layout is restored but the score is not: a resumed board starts from 0.
    EXPECT_EQ(mgm().curGameScore, 0);
}

TEST_F(InfiniteBoard, AGameOverDeletesTheBoardAndGivesTheHammersBack) {
    data().SetInfinitePokeCount(2);
    StartInfinite();
    Lay(3);
    LeaveThroughTheExitQuestion();
    StartInfinite();
    ASSERT_EQ(play().listDropJellyClone.size(), 3u);
    // Leaving by the exit question keeps the hammers with the board. This sets off the game over
    // below, which returns them to 5.
    EXPECT_EQ(play().m_i_pokeCount, 2);

    mgm().GameOver(true);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 2.5));
    // The save is already gone when the game-over panel appears, before the results are shown.
    EXPECT_FALSE(Saved());
    EXPECT_EQ(data().GetInfinitePokeCount(), 5);
    EXPECT_EQ(data().GetNormalScore_Infinite(), 0);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_RankingMode); }, 5));
    mgm().MoveLobby();
    Wait(0.1);
    StartInfinite();
    EXPECT_TRUE(play().listDropJellyClone.empty());
    EXPECT_EQ(play().m_i_pokeCount, 5);
}

TEST_F(InfiniteBoard, LeavingAddsTheScoreToTheUnsignedTotalAndKeepsTheBest) {
    struct Case {
        int best, bestAfter;
        bool newBest;
    };
    for (Case c : {Case{0, 500, true}, Case{1000, 1000, false}}) {
        SCOPED_TRACE(c.best);
        // Adding 500 gives 18446744073709551500, still below the unsigned 64-bit limit of
        // 18446744073709551615. The total is set anew for each case, so the sum does not pile up.
        data().SetTotalScore_Infinite(18446744073709551000ull);  // past the signed 64-bit range
        data().SetBestScore_Infinite(c.best);
        StartInfinite();
        mgm().AddPoint(500);
        LeaveThroughTheExitQuestion();
        EXPECT_EQ(data().GetTotalScore_Infinite(), "18446744073709551500");
        EXPECT_EQ(data().GetNormalScore_Infinite(), 500);
        EXPECT_EQ(data().GetBestScore_Infinite(), c.bestAfter);
    }
}

TEST_F(InfiniteBoard, PausingAfterAGameOverKeepsNothing) {
    StartInfinite();
    Lay(3);
    // Shows first that a pause does save during play; without that, finding no save at the end
    // would prove little.
    g.h().engine().SendApplicationPause(true);  // in play: kept
    g.h().engine().SendApplicationPause(false);
    ASSERT_TRUE(Saved());
    mgm().GameOver(true);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 2.5));
    ASSERT_FALSE(Saved());
    // The jellies may still lie on the screen at this point, but a finished game must not be
    // written back by a later pause.
    g.h().engine().SendApplicationPause(true);
    EXPECT_FALSE(Saved());
}

// How the first session of the game ended.
enum class Closed { Quit, Paused };

// GoogleTest finds this function through the enum's namespace and uses it to print the parameter
// in its messages.
void PrintTo(Closed how, std::ostream* os) {
    *os << (how == Closed::Quit ? "quit" : "paused");
}

// Both processes name the store after the test's process.
std::filesystem::path StoreOf(pid_t testProcess) {
    // The test passes its own process id and the child its parent's, so both arrive at the same
    // folder, while tests in other processes get folders of their own.
    return std::filesystem::temp_directory_path() / ("jellybox-restart-" + std::to_string(testProcess));
}

class InfiniteRestart : public ::testing::TestWithParam<Closed> {
protected:
    // Runs in the test's process once the second session is over. The child leaves through
    // std::exit, which does not destroy the fixture, so the store survives for the resume. The
    // error_code form keeps remove_all from reporting failure by an exception.
    ~InfiniteRestart() override {
        std::error_code ec;
        std::filesystem::remove_all(StoreOf(getpid()), ec);
    }
};

// An Infinite game with four floating jellies, then closed; exits 0 when the store holds the board
// as it lay.
[[noreturn]] void PlayAndClose(Closed how) {
    // Declared outside the block because std::exit does not destroy local objects: the inner block
    // has to end first so that the scene is torn down.
    bool kept = false;
    {
        GameScene g(StoreOf(getppid()));
        GameScene::SkipTutorials();
        g.mgm().GameStart_Infinite();
        g.StepUntil([&] { return static_cast<bool>(g.play().m_goDropTargetJelly); }, 2);
        for (int i = 0; i < 4; ++i) {
            ObjectMerge* j = g.Spawn(i + 1, {-3.0f + 2.0f * static_cast<float>(i), -4.0f});
            JellyBody::SetGravityScale(*j->gameObject(), 0);
        }
        g.h().StepSeconds(0.2);
        std::vector<JellyPose> before = Board(g.play());
        // Fetched before closing, since after a quit the manager counts as gone and is not to be
        // asked for again.
        DataManager* data = DataManager::Instance();
        if (how == Closed::Quit)
            g.h().engine().SendApplicationQuit();
        else
            g.h().engine().SendApplicationPause(true);
        auto list = data->GetInfiniteSaveDataPref();
        // A save without next jellies does not count as kept, since the resumed game takes its
        // jelly in hand from there.
        if (list && list->size() == 1 && !list->front().listNextJelly.empty()) {
            std::vector<JellyPose> stored = Stored(list->front());
            // The sizes are compared first, so the loop cannot index past the end of `before`.
            // After that the first difference ends it.
            kept = stored.size() == before.size();
            for (size_t i = 0; kept && i < stored.size(); ++i)
                kept = stored[i].level == before[i].level &&
                       std::abs(stored[i].at.x - before[i].at.x) < 0.02f &&
                       std::abs(stored[i].at.y - before[i].at.y) < 0.02f;
        }
    }
    std::exit(kept ? 0 : 1);
}

// Quitting marks the game's managers as gone for the rest of the process, as in the real program,
// so the first session runs in a process of its own.
TEST_P(InfiniteRestart, ClosingTheGameDuringInfiniteResumesTheBoardAtTheNextStart) {
    // In this style the child runs the test program afresh up to the EXPECT_EXIT statement, and so
    // does not inherit the state of the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayAndClose(GetParam()), ::testing::ExitedWithCode(0), "");
    // Built only after the child has exited, so the two sessions never use the store at the same
    // time.
    GameScene g(StoreOf(getpid()));
    ASSERT_TRUE(Shown(E_UI::Lobby));
    auto list = DataManager::Instance()->GetInfiniteSaveDataPref();
    ASSERT_TRUE(list && list->size() == 1);
    // Copied before the game starts, so the comparison does not depend on what the new game does
    // to the store.
    InfiniteModeSaveDataPref saved = list->front();
    ASSERT_EQ(saved.listJellyData.size(), 4u);
    g.mgm().GameStart_Infinite();
    ExpectSameBoard(Board(g.play()), Stored(saved), 1e-4f);
    ASSERT_TRUE(g.StepUntil([&] { return static_cast<bool>(g.play().m_goDropTargetJelly); }, 1));
    EXPECT_EQ(g.play().m_goDropTargetJelly->GetComponent<ObjectMerge>()->level(), saved.listNextJelly.at(0));
}

// The last argument names the two runs; GoogleTest allows only letters, digits and underscores in
// such names.
INSTANTIATE_TEST_SUITE_P(QuitOrPause, InfiniteRestart, ::testing::Values(Closed::Quit, Closed::Paused),
                         [](const auto& info) { return info.param == Closed::Quit ? "Quit" : "Paused"; });

}  // namespace
