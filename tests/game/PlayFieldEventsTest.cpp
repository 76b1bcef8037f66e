// Barrels, bubbles, the hammer, combos, the Time Attack countdown and the Infinite board, played
// on the real play scene with real physics on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/ComboEffect.h"
#include "game/DataManager.h"
#include "game/EffectManager.h"
#include "game/InGamePopup.h"
#include "game/MainGameManager.h"
#include "game/MainGameUIManager.h"
#include "game/ObjectMerge.h"
#include "game/panels/ResultPopup.h"
#include "game/Obstacle.h"
#include "platform/core/Debug.h"
#include "platform/device/Screen.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/CircleCollider.h"
#include "platform/ui/Text.h"
#include "tests/support/GameScene.h"

using namespace platform;
using testing_support::GameScene;

namespace {

constexpr float kFloorY = -7.0f;  // top of the box floor

bool Shown(E_UI panel) {
    auto* p = MainGameUIManager::Instance()->m_goListUI.at(static_cast<size_t>(panel)).get();
    return p && p->activeSelf();
}

bool Active(const Ref<SceneObject>& o) { return o && o->activeSelf(); }

std::vector<ObjectMerge*> InPlay(InGamePopup& play, int level) {
    std::vector<ObjectMerge*> out;
    for (auto& r : play.listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr; om && om->level() == level) out.push_back(om);
    return out;
}

// The radius of a jelly's own trigger area.
float Reach(ObjectMerge* jelly) { return jelly->gameObject()->GetComponent<CircleCollider>()->radius(); }

// Log lines that start with a prefix, from construction on.
class LogLines {
public:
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
    void SetUp() override { GameScene::SkipTutorials(); }

    InGamePopup& play() { return g.play(); }
    MainGameManager& mgm() { return g.mgm(); }
    DataManager& data() { return *DataManager::Instance(); }
    void Wait(double seconds) { g.h().StepSeconds(seconds); }
    bool Holding() { return !mgm().isMessageFuncStop && play().m_goDropTargetJelly; }

    // A Classic game at `stage` over a table whose rows all read `row`.
    void StartClassic(LevelClearData row, int stage = 1) {
        mgm().m_listLevelClearData.assign(static_cast<size_t>(stage), row);
        mgm().m_gamelevel = stage;
        mgm().GameStart();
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
        ObjectMerge* j = g.Spawn(level, {x, 0});
        float r = Reach(j) / 1.02f;
        j->gameObject()->SetPosition({x, kFloorY + r, 0});
        return j;
    }
    // Barrel `i` of the stage, moved to lie on the floor at world x.
    SceneObject* BarrelAt(size_t i, float x) {
        SceneObject* b = play().mListGoBarrel.at(i).get();
        b->localPosition = {x, kFloorY + 0.55f, 0};
        return b;
    }

    // Two touching twins on the floor around world x; they merge at once.
    void Twins(int level, float x) {
        ObjectMerge* a = OnFloor(level, x);
        float r = Reach(a) / 1.02f;
        a->gameObject()->SetPosition(a->gameObject()->position() - Vec3{0.95f * r, 0, 0});
        OnFloor(level, x + 0.95f * r);
    }

    int ChildrenNamed(const std::string& name) {
        int n = 0;
        for (SceneObject* o : play().m_tmDropsClones->children()) n += o->name == name && !o->isDestroying();
        return n;
    }

    GameScene g;
};

// Barrels ------------------------------------------------------------------------------------------

TEST_F(PlayField, BarrelsLieWithinTheBoxAtThreeHeights) {
    StartClassic({1, 10, 1, 3, 0});
    std::set<int> heights;
    float lo = 0, hi = 0;
    for (int start = 0; start < 10; ++start) {
        if (start > 0) play().SetGameStart(false);
        ASSERT_EQ(play().mListGoBarrel.size(), 3u);
        for (auto& b : play().mListGoBarrel) {
            ASSERT_TRUE(Active(b));
            EXPECT_EQ(b->tag, "Barrel");
            EXPECT_EQ(b->parent(), play().m_tmDropsClones.get());
            Vec3 p = b->localPosition;
            EXPECT_GE(p.x, -4.5f);
            EXPECT_LE(p.x, 4.5f);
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

TEST_F(PlayField, BonusStageBarrelsBreakBesideMergesAndTheThirdClearsIt) {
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

// Bubbles ------------------------------------------------------------------------------------------

TEST_F(PlayField, ATwinTouchingABubbleIsSpentWithoutPointsAndFreesTheBubbledJelly) {
    StartClassic({1, 10, 1, 0, 0});
    ObjectMerge* bubbled = OnFloor(4, 0);
    bubbled->SetBubble(true);
    Ref<SceneObject> shell = bubbled->m_goBubble;
    ASSERT_TRUE(Active(shell));
    Wait(0.1);
    int score = mgm().curGameScore;

    ObjectMerge* twin = OnFloor(4, -1.45f);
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

    // Freed, it merges with the next level-4 jelly like any other.
    OnFloor(4, bubbled->gameObject()->position().x + 1.4f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.6));
    EXPECT_TRUE(InPlay(play(), 4).empty());
    EXPECT_EQ(mgm().curGameScore - score, bubbled->m_objectType.MergePoint);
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
        play().StopInGame();
        g.h().Step();
    }
}

TEST_F(PlayField, ThePreviewMarksABubbledNextJelly) {
    for (int percent : {0, 100}) {
        SCOPED_TRACE(percent);
        StartClassic({1, 10, 1, 0, percent});
        ASSERT_EQ(play().listNextDropJelly.size(), 2u);
        bool next = play().listNextDropJelly[1]->GetComponent<ObjectMerge>()->m_isBubble;
        EXPECT_EQ(next, percent == 100);
        EXPECT_EQ(Active(play().mGoNextJellyBubble), percent == 100);
    }
}

// Hammer -------------------------------------------------------------------------------------------

TEST_F(PlayField, TheHammerArmsOnceFallsOnlyAfterHalfASecondAndSmashesWhatItHits) {
    StartClassic({1, 10, 1, 0, 0});
    ASSERT_EQ(play().m_i_pokeCount, 5);
    EXPECT_TRUE(Active(play().mGoPokeItem));
    ObjectMerge* target = OnFloor(3, 2.0f);
    ObjectMerge* bystander = OnFloor(1, -3.0f);
    Wait(0.3);
    Ref<SceneObject> held = play().m_goDropTargetJelly;

    play().DropPoke();
    Ref<SceneObject> poke = play().mGoDropPoke;
    ASSERT_TRUE(poke);
    EXPECT_FALSE(held->activeSelf());
    EXPECT_TRUE(play().isDropPokeDontTouch);
    EXPECT_EQ(poke->position().y, held->position().y);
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
    EXPECT_EQ(poke->GetComponent<Body2D>()->bodyType(), BodyType::Static);

    Wait(0.3);
    int score = mgm().curGameScore;
    g.Tap(aim);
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
    Wait(1.45);
    EXPECT_TRUE(play().m_isPokeDropMode);
    EXPECT_FALSE(held->activeSelf());
    Wait(0.1);
    EXPECT_FALSE(play().m_isPokeDropMode);
    EXPECT_FALSE(play().isDropPokeDontTouch);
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
        if (c.mode == E_GameType::E_CLASSIC) StartClassic({1, 11, 1, 0, 0}, 2);
        if (c.mode == E_GameType::E_INTINITE) StartInfinite();
        if (c.mode == E_GameType::E_TIMES_UP) StartTimeAttack();
        EXPECT_EQ(Active(play().mGoPokeItem), c.mode != E_GameType::E_TIMES_UP);
        int before = play().m_i_pokeCount;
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

// Combos -------------------------------------------------------------------------------------------

// The announcements on show, as (language, index) pairs.
std::vector<std::pair<std::string, int>> ComboShown(ComboEffect& combo) {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < static_cast<int>(combo.m_listEffectEn.size()); ++i)
        if (Active(combo.m_listEffectEn[i])) out.emplace_back("en", i);
    for (int i = 0; i < static_cast<int>(combo.m_listEffectJp.size()); ++i)
        if (Active(combo.m_listEffectJp[i])) out.emplace_back("jp", i);
    return out;
}

int ComboVoices(GameScene& g) {
    int n = 0;
    for (int level = 3; level <= 11; ++level)
        for (bool jp : {false, true}) n += g.FxPlays(EffectManager::ComboSoundName(level, jp));
    return n;
}

TEST_F(PlayField, ThreeQuickMergesAreAnnouncedOnceByTheirHighestLevel) {
    struct Case {
        int language;          // 0 Japanese, 1 English
        size_t entries;        // announcements kept in each list; 0: all of the scene's
        std::string list;      // where the announcement shows
        int index;             // which one
        std::string voice;
    };
    StartInfinite();
    ComboEffect& combo = *play().comboEffect;
    for (const Case& c : {Case{1, 0, "en", 2, "fx_jelly_combo_5_en"}, Case{0, 0, "jp", 2, "fx_jelly_combo_5_jp"},
                          Case{1, 2, "en", 1, "fx_jelly_combo_4_en"}}) {
        SCOPED_TRACE(c.voice + " " + std::to_string(c.entries));
        data().SetLanguage(c.language);
        if (c.entries) {
            combo.m_listEffectEn.resize(c.entries);
            combo.m_listEffectJp.resize(c.entries);
        }
        LogLines log("ComoboEffect:");
        int voices = ComboVoices(g);
        // Merges 1 s apart that create levels 3, 4 and 5, far enough apart not to meet.
        Twins(2, -3.0f);
        Wait(1.0);
        Twins(3, 0.0f);
        Wait(1.0);
        Twins(4, 3.0f);
        ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.5));
        ASSERT_EQ(InPlay(play(), 3).size(), 1u);
        ASSERT_EQ(InPlay(play(), 4).size(), 1u);
        Wait(1.45);
        EXPECT_TRUE(ComboShown(combo).empty());
        EXPECT_EQ(ComboVoices(g), voices);
        Wait(0.1);
        EXPECT_EQ(ComboShown(combo), (std::vector<std::pair<std::string, int>>{{c.list, c.index}}));
        EXPECT_EQ(g.FxPlays(c.voice), 1);
        EXPECT_EQ(ComboVoices(g), voices + 1);
        EXPECT_EQ(log.lines, std::vector<std::string>{"ComoboEffect: index:" + std::to_string(c.index) + " / combo:3"});
        EXPECT_EQ(play().m_iGameMergeComboCount, 0);
        Wait(2.0);
        EXPECT_TRUE(ComboShown(combo).empty());
        play().StopInGame();
        g.h().Step();
    }
}

TEST_F(PlayField, TwoMergesAnnounceNothing) {
    StartInfinite();
    LogLines log("ComoboEffect:");
    Twins(3, -2.5f);
    Wait(1.0);
    Twins(4, 2.0f);
    ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.5));
    Wait(2.0);
    EXPECT_TRUE(ComboShown(*play().comboEffect).empty());
    EXPECT_EQ(ComboVoices(g), 0);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(play().m_iGameMergeComboCount, 0);
    EXPECT_EQ(play().m_iGameMergeComboJellyLevel, 0);
}

}  // namespace
