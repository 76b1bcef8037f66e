/*
 * Runs the play screen of the three modes, from aiming and dropping a jelly to merges, hammer,
 * combo, countdown and saved board. A SetGameStart variant sets the mode, resets through
 * SetInitGame, fills listNextDropJelly and leads to NextJelly, which clones the first entry as
 * m_goDropTargetJelly. TouchHandler moves that clone and, when the finger lifts, ReleaseHeldJelly
 * passes it to listDropJellyClone, the list that merging, counting, clearing and saving work from.
 * The mode must be set first in a start, because template lists, spawn weights, hammer storage and
 * buttons are chosen by it.
 */
#include "game/InGamePopup.h"

#include <algorithm>

#include "game/ComboEffect.h"
#include "game/DataManager.h"
#include "game/EffectManager.h"
#include "game/SceneActions.h"
#include "game/GameText.h"
#include "game/InGameSettingManager.h"
#include "game/JellyBody.h"
#include "game/MainGameManager.h"
#include "game/MainGameUIManager.h"
#include "game/ObjectMerge.h"
#include "game/Obstacle.h"
#include "game/ScoreText.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SoftBodySprite.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;
using FX = EffectManager::E_SoundFX;

namespace {

using SceneActions::Play;
using SceneActions::Show;

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* raw = t.get()) raw->SetText(s);
}

// Null both for a reference that is empty or gone and for an object without the component, so
// callers need a single test.
ObjectMerge* JellyOf(const Ref<SceneObject>& o) { return o ? o->GetComponent<ObjectMerge>() : nullptr; }

// Grows a merge-created jelly from a tenth of its size; ends with the jelly.
Routine CorotineMergeJellScale(Ref<SceneObject> jelly) {
    if (!jelly) co_return;
    float sx = jelly->localScale.x, sy = jelly->localScale.y;
    // Both axes grow by a fixed 0.1 about every 0.01 s, whatever the target. A jelly of scale 0.5
    // starts at 0.05, passes its target at 0.55 after five steps, and the last line sets it back
    // to exactly 0.5.
    jelly->localScale = {0.1f * sx, 0.1f * sy, 1};
    while (jelly && jelly->localScale.x < sx) {
        co_await WaitSeconds(0.01);
        // The jelly can be destroyed during the wait, for example by another merge, so the
        // reference is tested again before use.
        if (!jelly) co_return;
        jelly->localScale = {jelly->localScale.x + 0.1f, jelly->localScale.y + 0.1f, 1};
    }
    if (jelly) jelly->localScale = {sx, sy, 1};
}

}  // namespace

const std::vector<Ref<SceneObject>>& InGamePopup::StandardList() const {
    // A static empty list, because the function returns a reference and needs something that
    // outlives the call when the settings are absent.
    static const std::vector<Ref<SceneObject>> none;
    auto* settings = InGameSettingManager::Instance();
    return settings ? settings->listDropJellyOrigin : none;
}

const std::vector<Ref<SceneObject>>& InGamePopup::CurrentList() const {
    auto* mgm = MainGameManager::Instance();
    // Classic plays from its own list, filled in SetGameStart with the normal or the pastel
    // templates; the other modes read the standard list directly.
    if (mgm && mgm->m_eGameType == E_GameType::E_CLASSIC) return m_listClassicJellyList;
    return StandardList();
}

// Takes a zero-based index, while jelly levels start at 1: level n sits at index n - 1, so passing
// a level as the index gives the template of the next level.
SceneObject* InGamePopup::GetCreateJellyList(int index) const {
    const auto& list = CurrentList();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

bool InGamePopup::InInfiniteGame() const {
    auto* mgm = MainGameManager::Instance();
    return mgm && mgm->m_eGameType == E_GameType::E_INTINITE;
}

// Set-up ---------------------------------------------------------------------------------------

void InGamePopup::SetInitGame() {
    // Shared by the three starts. It empties the queue and the board, so callers must add their
    // first jellies afterwards, and it starts a routine that reads the mode and m_bTutorial, so
    // both must be set beforehand.
    Show(m_goDeadLine, true);
    Show(m_goGoalCheckImg, false);
    InitInGameObject();
    for (auto& q : listNextDropJelly)
        if (q) Destroy(q.get());
    listNextDropJelly.clear();
    m_goDropTargetJelly.reset();
    m_iGameMergeComboCount = 0;
    m_iGameMergeComboJellyLevel = 0;
    m_isPokeDropMode = false;
    m_isPokeDropModeDontTouchState = false;
    if (mGoDropPoke) Destroy(mGoDropPoke.get());
    mGoDropPoke.reset();
    m_i_barrelDestroyCount = 0;
    // Every game start clears the hammer lock, so a hammer armed when the last game ended does
    // not lock the button of the next one.
    isDropPokeDontTouch = false;
    // The routine hides the buttons first and runs this action once the start animation is over,
    // which brings back those that belong to the mode.
    StartRoutine("coroutineWaitStartEvent",
                 coroutineWaitStartEvent(MakeAction(this, &InGamePopup::SetGameTypeUIActiveOn)));
}

void InGamePopup::InitInGameObject() {
    // AddNextJelly_Classic sets the bubble flag on the shared templates themselves, so it is
    // cleared here in both lists; otherwise a leftover flag would pass to clones made in the next
    // game.
    if (auto* settings = InGameSettingManager::Instance()) {
        for (auto* list : {&settings->listDropJellyOrigin, &settings->listDropJellyOrigin_pastel})
            for (auto& t : *list)
                if (ObjectMerge* om = JellyOf(t)) om->SetBubble(false);
    }
    Show(m_goNextLevelEffect, false);
    ClearBoard();
}

// Destroys the dropped jellies, the held one and the barrels. References may already be empty,
// hence the tests. The queue is not touched: callers that want it gone clear it themselves.
void InGamePopup::ClearBoard() {
    for (auto it = listDropJellyClone.rbegin(); it != listDropJellyClone.rend(); ++it)
        if (*it) Destroy(it->get());
    listDropJellyClone.clear();
    if (m_goDropTargetJelly) Destroy(m_goDropTargetJelly.get());
    m_goDropTargetJelly.reset();
    for (auto& b : mListGoBarrel)
        if (b) Destroy(b.get());
    mListGoBarrel.clear();
}

void InGamePopup::SetGameStart(bool isTutorial) {
    MainGameManager* mgm = MainGameManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!mgm) return;
    mgm->m_eGameType = E_GameType::E_CLASSIC;
    m_bTutorial = isTutorial;
    if (isTutorial) m_tutorialStep = 0;
    SetInitGame();
    if (data) {
        // Level 1 puts the stored hammer count back to 5 before it is read, while later levels
        // carry on with what is stored.
        if (mgm->m_gamelevel == 1) data->SetClassicPokeCount(5);
        m_i_pokeCount = data->GetClassicPokeCount();
    }
    SetPokeCountTxt();
    auto* settings = InGameSettingManager::Instance();
    m_e_JellyDropType = mgm->isForcePastelJellyMode ? E_JellyDropType::Pastel : E_JellyDropType::Normal;
    // Copies the list of references for this game, so CurrentList and the classic queue follow the
    // chosen look until the next classic start.
    if (settings)
        m_listClassicJellyList = m_e_JellyDropType == E_JellyDropType::Pastel ? settings->listDropJellyOrigin_pastel
                                                                              : settings->listDropJellyOrigin;
    PlaceBarrels(mgm->GetCurClearData().barrelCreate);
    SetClearLevelUI();
    // Passes the template itself, since the index overload looks in the standard list and would
    // lose the pastel look. With this one entry queued, NextJelly adds a second, so there is one
    // to hold and one to preview.
    if (!m_listClassicJellyList.empty()) AddNexyDropJellyList(m_listClassicJellyList[0].get());
    NextJelly();
}

void InGamePopup::SetGameStartTimesUp(bool isTutorial) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    m_e_JellyDropType = E_JellyDropType::Normal;
    mgm->m_eGameType = E_GameType::E_TIMES_UP;
    // Must be set before the countdown starts below, because the first tick runs at once and a
    // value of 0 or less ends the game.
    m_iTimesUpTime = mgm->m_iTimeAttackTime;
    SetTimesUpText(m_iTimesUpTime);
    m_bTutorial = isTutorial;
    // With the tutorial the clock is not started here; coroutineWaitStartEvent hands
    // SetTimeAttackUpdateStart to the tutorial as an action instead.
    if (isTutorial)
        m_tutorialStep = 0;
    else
        SetTimeAttackUpdateStart();
    SetInitGame();
    AddBaseJelly();
    NextJelly();
}

void InGamePopup::SetGameStartInfinite(bool isTutorial) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    Show(tm_DropArea, false);
    m_e_JellyDropType = E_JellyDropType::Normal;
    mgm->m_eGameType = E_GameType::E_INTINITE;
    isDropPokeDontTouch = false;
    m_bTutorial = isTutorial;
    if (isTutorial) m_tutorialStep = 0;
    SetInitGame();
    if (auto* data = DataManager::Instance()) m_i_pokeCount = data->GetInfinitePokeCount();
    SetPokeCountTxt();
    // Has to follow SetInitGame, which would destroy the restored jellies and queue. If nothing
    // was restored to the queue, one base jelly seeds it so that NextJelly has something to hold.
    LoadInfiniteData();
    if (listNextDropJelly.empty()) AddBaseJelly();
    StartRoutine("WaitStartInfiniteMode", WaitStartInfiniteMode());
}

Routine InGamePopup::WaitStartInfiniteMode() {
    // The wait leaves the restored board half a second of play before the first jelly is hung.
    co_await WaitSeconds(0.5);
    NextJelly();
}

Routine InGamePopup::coroutineWaitStartEvent(Action success) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) co_return;
    // TouchHandler returns while this flag is set, so the jelly cannot be moved or dropped during
    // the start animation. In Classic that takes 1.8 + 1.2 = 3 seconds; the other modes go on
    // without that wait.
    mgm->isMessageFuncStop = true;
    Show(m_goTutorialHandAni, false);
    Show(m_goStartBtn, false);
    AllBtnHide();
    if (mgm->m_eGameType == E_GameType::E_CLASSIC) {
        Show(m_goStartBtn, true);
        co_await WaitSeconds(1.8);
        Play(FX::fx_jelly_start);
        co_await WaitSeconds(1.2);
        Show(m_goStartBtn, false);
    } else {
        Play(FX::fx_jelly_start);
    }
    // In a tutorial the flag stays set past this point. The classic branch below clears it after a
    // further half second; the other two branches leave it as it is.
    if (!m_bTutorial) mgm->isMessageFuncStop = false;
    if (success) success();
    co_await WaitSeconds(0.5);
    if (!m_bTutorial) co_return;
    auto* ui = MainGameUIManager::Instance();
    switch (mgm->m_eGameType) {
        case E_GameType::E_CLASSIC:
            m_tutorialStep = 0;
            mgm->isMessageFuncStop = false;
            if (ui) ui->ShowTutorial();
            Show(m_goTutorialHandAni, true);
            ShowTutorialCaption(1);
            // Step 0 covers the jellies queued by SetGameStart itself. From step 1 on,
            // AddNextJelly_Classic moves the tutorial forward as further jellies are queued.
            m_tutorialStep = 1;
            break;
        case E_GameType::E_TIMES_UP:
            if (ui) ui->ShowTutorial_TimeAttack(MakeAction(this, &InGamePopup::SetTimeAttackUpdateStart));
            break;
        case E_GameType::E_INTINITE:
            if (ui) ui->ShowTutorial_Infinite();
            break;
    }
}

// Shows the caption with the given number, 1 to 3, and hides the other two; another number hides
// all three.
void InGamePopup::ShowTutorialCaption(int caption) {
    auto show = [](const Ref<Text>& t, bool on) {
        if (t) t->gameObject()->SetActive(on);
    };
    show(m_TutorialText_Step1, caption == 1);
    show(m_TutorialText_Step2, caption == 2);
    show(m_TutorialText_Step3, caption == 3);
}

void InGamePopup::AllBtnHide() {
    for (auto* o : {&mGoGoalJelly, &mGoTime, &mGoBtnExit, &mGoPokeItem, &mGoLevelTextRoot, &mGoTimesUpWarning, &m_goInfoBtn})
        Show(*o, false);
}

void InGamePopup::SetGameTypeUIActiveOn() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    switch (mgm->m_eGameType) {
        case E_GameType::E_TIMES_UP: Show(mGoTime, true); break;
        case E_GameType::E_INTINITE:
            Show(mGoBtnExit, true);
            Show(mGoPokeItem, true);
            break;
        case E_GameType::E_CLASSIC:
            Show(mGoLevelTextRoot, true);
            Show(mGoGoalJelly, true);
            Show(mGoPokeItem, true);
            Show(mGoBtnExit, true);
            break;
    }
    Show(m_goInfoBtn, true);
}

// The queue and the held jelly -----------------------------------------------------------------

void InGamePopup::AddNexyDropJellyList(int standardIndex) {
    // Looks in the standard list whatever the mode, and ignores an index outside it, so a level of
    // 0 or an unknown level from a save adds nothing.
    const auto& list = StandardList();
    if (standardIndex >= 0 && standardIndex < static_cast<int>(list.size()))
        AddNexyDropJellyList(list[standardIndex].get());
}

void InGamePopup::AddNexyDropJellyList(SceneObject* jellyTemplate) {
    if (!jellyTemplate || !m_goQueueHolder) return;
    // The queue holds clones under their own holder, not the templates, so its entries can be
    // destroyed on release or reset without harming the settings lists.
    SceneObject* instance = Instantiate(*jellyTemplate, m_goQueueHolder.get());
    listNextDropJelly.emplace_back(instance);
}

void InGamePopup::AddBaseJelly() { AddNexyDropJellyList(0); }

void InGamePopup::AddNextJelly_Classic() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    int stage = mgm->m_gamelevel;
    int highest = mgm->lastJellyLevel;
    auto templateAt = [&](int i) -> SceneObject* {
        // Out-of-range indexes give null, which AddNexyDropJellyList ignores, so a short template
        // list leads to no new entry rather than a bad access.
        return i >= 0 && i < static_cast<int>(m_listClassicJellyList.size()) ? m_listClassicJellyList[i].get() : nullptr;
    };
    auto* ui = MainGameUIManager::Instance();
    if (stage == 1 && m_bTutorial) {
        // The tutorial of stage 1 replaces the weighted choice. Together with the entry from
        // SetGameStart, steps 0 and 1 queue three jellies of the first template, so the player has
        // equal ones to merge; step 2 picks at random from the start of the list.
        switch (m_tutorialStep) {
            case 0: AddNexyDropJellyList(templateAt(0)); return;
            case 1:
                if (ui) ui->ShowTutorial();
                ShowTutorialCaption(2);
                AddNexyDropJellyList(templateAt(0));
                m_tutorialStep = 2;
                Play(FX::fx_jelly_button);
                return;
            case 2:
                if (ui) ui->ShowTutorial();
                ShowTutorialCaption(3);
                AddNexyDropJellyList(templateAt(Random::Range(0, 2)));
                m_tutorialStep = 3;
                Play(FX::fx_jelly_button);
                return;
            default:
                // After step 3 the tutorial ends here, and from the next call on the weighted
                // tables decide.
                m_bTutorial = false;
                if (ui) ui->HideTutorial();
                Play(FX::fx_jelly_button);
                AddNexyDropJellyList(templateAt(1));
                return;
        }
    }
    const JsonDataLevelGroup* table = nullptr;
    // The stage picks the table and lastJellyLevel the row in it. Stage 7 with a last level of 3
    // uses table 1 and row 2, whose weights give the template index.
    if (stage >= 1 && stage <= 5) table = mgm->TableAt(0);
    else if (stage >= 6 && stage <= 9) table = mgm->TableAt(1);
    else if (stage >= 10) table = mgm->TableAt(2);
    // Without a matching row nothing is queued, and NextJelly goes on with what the queue still
    // has.
    if (!table || highest > 10 || highest < 1 || highest > static_cast<int>(table->levelGroup.size())) return;
    int index = LevelTables::WeightedChoice(table->levelGroup[highest - 1].multiValue);
    SceneObject* chosen = templateAt(index);
    if (!chosen) return;
    // bubbleCreate works as a percentage: with 20, rolls from 0 to 19 give a bubble. The flag goes
    // on the template before cloning so the queued copy carries it, and it is written on both
    // outcomes to replace the one from an earlier roll.
    bool bubble = Random::Range(0, 100) < mgm->GetCurClearData().bubbleCreate;
    if (ObjectMerge* om = chosen->GetComponent<ObjectMerge>()) om->SetBubble(bubble);
    AddNexyDropJellyList(chosen);
}

void InGamePopup::AddNextJelly_Infinite_TimesUp() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    const JsonDataLevelGroup& table = mgm->m_eGameType == E_GameType::E_TIMES_UP ? mgm->TimeAttackCreateJsonLevelGroup
                                                                                  : mgm->InfiniteCreateJsonLevelGroup;
    int highest = mgm->lastJellyLevel;
    // Same scheme as the classic tables, but the mode picks the table, rows go up to level 11 and
    // the bubble flag is switched off before cloning.
    if (highest > 11 || highest < 1 || highest > static_cast<int>(table.levelGroup.size())) return;
    int index = LevelTables::WeightedChoice(table.levelGroup[highest - 1].multiValue);
    const auto& list = StandardList();
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) return;
    if (ObjectMerge* om = list[index]->GetComponent<ObjectMerge>()) om->SetBubble(false);
    AddNexyDropJellyList(list[index].get());
}

void InGamePopup::NextJelly() {
    // One jelly is held at a time. ReleaseHeldJelly clears this reference, and until then a
    // repeated call changes nothing.
    if (m_goDropTargetJelly) {
        Debug::Log("NextJelly Fail");
        return;
    }
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    // Drops entries whose object has gone, so the size test below counts real jellies and entry 0
    // can be cloned.
    std::erase_if(listNextDropJelly, [](auto& r) { return !r; });
    // Tops up to two entries where possible. After a release [A, B] has become [B]; adding C gives
    // [B, C], so B is held and C previewed.
    if (listNextDropJelly.size() <= 1) {
        if (mgm->m_eGameType == E_GameType::E_CLASSIC)
            AddNextJelly_Classic();
        else
            AddNextJelly_Infinite_TimesUp();
    }
    if (listNextDropJelly.empty()) {
        Debug::Log("AddJellyFail: count == 0");
        return;
    }
    isDropJellyPossible = true;
    ObjectMerge* first = JellyOf(listNextDropJelly[0]);
    if (!first) return;
    Show(mGoNextJellyBubble, false);
    if (listNextDropJelly.size() >= 2)
        SetNextJellyNevi(listNextDropJelly[1].get());
    else
        SetNextJellyNeviOff();
    int level = first->level();
    // Reports the level of the jelly about to be held together with how many of that level lie on
    // the board. The held jelly is not in that count.
    mgm->SetLastJellyLevel(level, GetJellyLevelCount(level));
    if (!m_tmDropsClones || !tm_dropPrevJelly) return;
    // The held jelly is a second clone; entry 0 stays in the queue until the release. A board
    // saved in between therefore still has this jelly in its queue.
    SceneObject* held = Instantiate(*listNextDropJelly[0], m_tmDropsClones.get());
    held->SetPosition(tm_dropPrevJelly->position());
    // A static body keeps the jelly hanging at the drop point. ReleaseHeldJelly makes it dynamic
    // so that it falls.
    JellyBody::SetBodyType(*held, BodyType::Static);
    m_goDropTargetJelly = held;
    held->SetActive(true);
    if (SceneObject* guide = tm_DropArea.get()) {
        Vec3 p = guide->position();
        guide->SetPosition({0, p.y, p.z});
    }
    // Handles a finger that is already down right away, so the new jelly goes under it without
    // waiting for the next Update.
    TouchHandler();
}

void InGamePopup::SetNextJellyNevi(SceneObject* jelly) {
    ObjectMerge* om = jelly ? jelly->GetComponent<ObjectMerge>() : nullptr;
    Image* img = m_imgNextJelly.get();
    if (!om || !img) return;
    img->sprite = om->m_objectType.GetGoalSprite();
    // Must follow the sprite change, because the native size is taken from the sprite in use.
    img->SetNativeSize();
    img->gameObject()->SetActive(true);
    Show(mGoNextJellyBubble, om->m_isBubble);
}

void InGamePopup::SetNextJellyNeviOff() {
    if (m_imgNextJelly) m_imgNextJelly->gameObject()->SetActive(false);
}

void InGamePopup::OnEnable() { Show(playField, true); }
void InGamePopup::OnDisable() { Show(playField, false); }

// Aiming and dropping --------------------------------------------------------------------------

void InGamePopup::Update() { TouchHandler(); }

float InGamePopup::ClampedWorldX(float screenX) const {
    Camera* cam = controlCamera.get();
    float x = cam ? cam->ScreenToWorldPoint({screenX, 0}).x : 0;
    if (m_tmListTouchLimitPos.size() >= 2 && m_tmListTouchLimitPos[0] && m_tmListTouchLimitPos[1]) {
        float lo = m_tmListTouchLimitPos[0]->position().x, hi = m_tmListTouchLimitPos[1]->position().x;
        ObjectMerge* held = JellyOf(m_goDropTargetJelly);
        // Wide jellies get half a unit less on both sides: with limits at -4 and 4, a width of 220
        // may move between -3.5 and 3.5.
        if (held && held->m_objectType.MoveAreaWidth >= 200) lo += 0.5f, hi -= 0.5f;
        // std::clamp needs its bounds in order, so min and max allow the two limit objects to be
        // placed either way round.
        x = std::clamp(x, std::min(lo, hi), std::max(lo, hi));
    }
    return x;
}

// Moves the drop guide with the UI camera and the UI limits, falling back to the game camera. It
// is a separate conversion from ClampedWorldX, because the guide has its own limit objects.
void InGamePopup::MoveDropArea(float screenX, float screenY) {
    SceneObject* guide = tm_DropArea.get();
    Camera* cam = uiCamera ? uiCamera.get() : controlCamera.get();
    if (!guide || !cam) return;
    float x = cam->ScreenToWorldPoint({screenX, screenY}).x;
    if (m_tmListTouchLimitPosUI.size() >= 2 && m_tmListTouchLimitPosUI[0] && m_tmListTouchLimitPosUI[1]) {
        float lo = m_tmListTouchLimitPosUI[0]->position().x, hi = m_tmListTouchLimitPosUI[1]->position().x;
        x = std::clamp(x, std::min(lo, hi), std::max(lo, hi));
    }
    Vec3 p = guide->position();
    guide->SetPosition({x, p.y, p.z});
}

void InGamePopup::TouchHandler() {
    MainGameManager* mgm = MainGameManager::Instance();
    auto* ui = MainGameUIManager::Instance();
    // Touches count only while a jelly is held, dropping is allowed and no message stops play.
    // isDropJellyPossible is cleared by a release and set again in NextJelly.
    if (!mgm || mgm->isMessageFuncStop || !isDropJellyPossible || !m_goDropTargetJelly) return;
    if (ui && ui->IsShowNotIngamePopup()) return;
    if (Input::touchCount() == 0) return;
    Touch touch = Input::GetTouch(0);
    float x = touch.position.x, y = touch.position.y;

    float worldX = ClampedWorldX(x);
    // In hammer mode the hidden jelly moves along with the hammer, so it reappears under the last
    // aimed position.
    for (SceneObject* o : {m_goDropTargetJelly.get(), mGoDropPoke.get()}) {
        if (!o) continue;
        Vec3 p = o->position();
        o->SetPosition({worldX, p.y, p.z});
    }
    MoveDropArea(x, y);

    // Lifting the finger drops, unless y is at 78 percent of the screen height or more: on a
    // screen 1000 high, a lift at 780 only moves the jelly.
    if (touch.phase != TouchPhase::Ended || y >= 0.78f * static_cast<float>(Screen::height())) return;
    // Hammer mode stays on for a while after the hammer has fallen. Lifts in that time also come
    // here, find no hammer and do nothing, so the hidden jelly cannot be dropped.
    if (m_isPokeDropMode) {
        ReleasePoke();
        return;
    }
    ReleaseHeldJelly(x);
}

// Tests a circle of radius 0.5 around the drop point and skips the colliders of the held jelly,
// which hangs there itself. Without a physics world the space counts as free.
bool InGamePopup::IsReleaseSpaceFree(Vec2 point) const {
    SceneObject* held = m_goDropTargetJelly.get();
    PhysicsWorld* world = held && held->scene() ? held->scene()->FindSystem<PhysicsWorld>() : nullptr;
    if (!world) return true;
    for (Collider* c : world->OverlapCircle(point, 0.5f)) {
        SceneObject* o = c->gameObject();
        if (held && o->IsChildOf(held)) continue;
        return false;
    }
    return true;
}

void InGamePopup::ReleaseHeldJelly(float screenX) {
    MainGameManager* mgm = MainGameManager::Instance();
    SceneObject* held = m_goDropTargetJelly.get();
    ObjectMerge* om = JellyOf(m_goDropTargetJelly);
    if (!held || !om || !mgm) return;
    Play(FX::fx_jelly_drop);
    if (m_bTutorial)
        if (auto* ui = MainGameUIManager::Instance()) ui->HideTutorial();
    if (listNextDropJelly.empty()) return;

    // Half the jelly's width as a fraction of a 750 wide layout. A width of 150 gives f = 0.1, so
    // on a screen 1000 wide the touch is kept between 100 and 900 before ClampedWorldX applies the
    // world limits.
    float f = om->m_objectType.MoveAreaWidth * 0.5f / 750.f;
    float w = static_cast<float>(Screen::width());
    float x = std::clamp(screenX, f * w, (1 - f) * w);
    float worldX = ClampedWorldX(x);
    Debug::Log(FormatOrRaw("Touch Pos:{0}", x));
    Debug::Log(FormatOrRaw("rangevalue = {0}", f));
    Vec3 hang = tm_dropPrevJelly ? tm_dropPrevJelly->position() : held->position();
    // Returns before anything about the jelly changes, so it stays held and the player can try
    // again when the space is free.
    if (!IsReleaseSpaceFree({worldX, hang.y})) return;
    if (!held->GetComponent<SoftBodySprite>()) return;

    JellyBody::SetBodyType(*held, BodyType::Dynamic);
    int level = om->level();
    // m_ListJellySpeed is indexed by level - 1; a level without an entry keeps the gravity it has.
    if (level >= 1 && level <= static_cast<int>(mgm->m_ListJellySpeed.size()))
        JellyBody::SetGravityScale(*held, mgm->m_ListJellySpeed[level - 1]);
    om->isDropStarted = true;
    held->SetPosition({worldX, hang.y, hang.z});

    // From here the board list keeps the jelly. Its twin at the front of the queue is destroyed
    // and removed, which moves the previewed jelly to the front.
    listDropJellyClone.emplace_back(held);
    if (listNextDropJelly[0]) Destroy(listNextDropJelly[0].get());
    listNextDropJelly.erase(listNextDropJelly.begin());
    om->StartMoveStopCheck();
    // Both lines close the drop: the flag stops TouchHandler, and the emptied reference lets the
    // next NextJelly pass its first test.
    isDropJellyPossible = false;
    m_goDropTargetJelly.reset();
    StartRoutine("CheckAllStopJelly", CheckAllStopJelly());
}

Routine InGamePopup::CheckAllStopJelly() {
    // Gives the jelly 0.2 seconds to start falling before the manager is told to go on.
    co_await WaitSeconds(0.2);
    Debug::Log("CheckAllStopJelly");
    if (auto* mgm = MainGameManager::Instance()) mgm->JellyMoveEnd();
}

// Merging --------------------------------------------------------------------------------------

void InGamePopup::CreateMergeJelly(ObjectMerge* previous, ObjectMerge* created) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!previous || !created || !mgm || !m_tmDropsClones) return;
    Play(FX::fx_jelly_merge);
    // Positions and level are read before the loop below destroys the two jellies.
    Vec3 a = previous->gameObject()->position(), b = created->gameObject()->position();
    // Used as a zero-based index, the level already points at the next template: level 3 sits at
    // index 2, so index 3 yields level 4.
    int nextIndex = previous->level();
    for (ObjectMerge* j : {previous, created}) {
        SceneObject* o = j->gameObject();
        o->SetActive(false);
        // Taken off the board list before Destroy, so the counts and the game-over check further
        // on do not see the merged pair.
        std::erase_if(listDropJellyClone, [o](auto& r) { return r.get() == o; });
        Destroy(o);
    }
    SceneObject* proto = GetCreateJellyList(nextIndex);
    // Past the last template there is no higher jelly: the pair is gone, and neither a new jelly
    // nor a combo follows.
    if (!proto) return;
    SceneObject* jelly = Instantiate(*proto, m_tmDropsClones.get());
    listDropJellyClone.emplace_back(jelly);
    // Midway between the two and 1.5 higher: (0, -4) and (2, -6) give (1, -3.5).
    jelly->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2 + 1.5f, (a.z + b.z) / 2});
    jelly->SetActive(true);
    ObjectMerge* om = jelly->GetComponent<ObjectMerge>();
    if (!om) return;
    // The template may still carry the bubble flag from a queue roll, and a merged jelly must not
    // inherit it.
    om->SetBubble(false);
    om->SetUpgrade();
    om->isDropStarted = true;
    om->JellyHappyEvent();
    int level = om->level();
    if (level >= 1 && level <= static_cast<int>(mgm->m_ListJellySpeed.size()))
        JellyBody::SetGravityScale(*jelly, mgm->m_ListJellySpeed[level - 1]);
    // Making a jelly of the top level earns a hammer, except in Time Attack. The count is stored
    // at once so it does not depend on a later save.
    if (level == maxJellyLevel && mgm->m_eGameType != E_GameType::E_TIMES_UP) {
        ++m_i_pokeCount;
        SetPokeCountTxt();
        SavePokeCount();
    }
    // The goal display and the count passed on below include the new jelly, because it joined the
    // board list above.
    SetClearLevelUI();
    mgm->SetLastJellyLevel(level, GetJellyLevelCount(level));
    m_iGameMergeComboJellyLevel = std::max(m_iGameMergeComboJellyLevel, level);
    AddCombo();
    om->StartMoveStopCheck();
    // Settled jellies are frozen while the new one grows from small to full size, so the growth
    // does not push them about; ReturnBodyType makes them dynamic again after 0.25 seconds.
    for (auto& r : listDropJellyClone)
        if (ObjectMerge* j = JellyOf(r); j && j->isMoveEnd) JellyBody::SetBodyType(*r, BodyType::Static);
    // Started on the new jelly's own component rather than on this panel, which ties the growth to
    // that jelly.
    om->StartRoutine("CorotineMergeJellScale", CorotineMergeJellScale(jelly));
    Invoke("ReturnBodyType", 0.25f, [this] { ReturnBodyType(); });
}

void InGamePopup::ReturnBodyType() {
    for (auto& r : listDropJellyClone)
        if (ObjectMerge* j = JellyOf(r); j && j->isMoveEnd) JellyBody::SetBodyType(*r, BodyType::Dynamic);
}

int InGamePopup::GetJellyLevelCount(int level) const {
    // Level 0 stands for barrels, and its count is the number destroyed; for other levels it is
    // the number of such jellies now on the board.
    if (level == 0) return m_i_barrelDestroyCount;
    int count = 0;
    for (auto& r : listDropJellyClone) {
        ObjectMerge* j = JellyOf(r);
        if (!j) {
            Debug::Log("go null");
            continue;
        }
        if (j->level() == level) ++count;
    }
    return count;
}

bool InGamePopup::CheckGameOver() const {
    for (auto& r : listDropJellyClone)
        if (ObjectMerge* j = JellyOf(r); j && j->isGameOver) return true;
    return false;
}

// Display --------------------------------------------------------------------------------------

void InGamePopup::SetLevel(int stage) { SetText(m_txtLevel, FormatOrRaw(GameText(4), stage)); }
void InGamePopup::SetStartAniLevelText(int stage) { SetText(m_txtStartAniLevel, FormatOrRaw(GameText(4), stage)); }
void InGamePopup::SetLevelBonus() { SetText(m_txtLevel, "Bonus"); }
void InGamePopup::SetScore(int score) { SetText(m_txtScore, ScoreText::Padded(score)); }

void InGamePopup::SetClearLevelUI() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm || mgm->m_eGameType != E_GameType::E_CLASSIC) return;
    const LevelClearData& row = mgm->GetCurClearData();
    SpriteRef icon;
    int count = 0;
    // A goal level above 0 asks for jellies of that level, otherwise for broken barrels. Goal
    // level 5 with a maximum of 3 and one on the board uses the template at index 4 and shows
    // "1/3".
    if (row.goalJellyLevel > 0) {
        if (ObjectMerge* om = JellyOf(Ref<SceneObject>(GetCreateJellyList(row.goalJellyLevel - 1))))
            icon = om->m_objectType.GetGoalSprite();
        count = GetJellyLevelCount(row.goalJellyLevel);
    } else {
        icon = m_BarrlGoalSprite;
        count = m_i_barrelDestroyCount;
    }
    for (auto* img : {m_ImgClearJellyTop.get(), m_ImgClearJellyStart.get()}) {
        if (!img) continue;
        img->sprite = icon;
        img->SetNativeSize();
    }
    SetText(m_txtClearJellyTop, FormatOrRaw("{0}/{1}", count, row.goalJellyMaxCount));
    SetText(m_txtClearJellyStart, FormatOrRaw(GameText(5), row.goalJellyMaxCount));
}

void InGamePopup::SetGoalCheck(bool visible) { Show(m_goGoalCheckImg, visible); }
void InGamePopup::SetNextLevelEffect(bool visible) { Show(m_goNextLevelEffect, visible); }

void InGamePopup::SetImgDropArea_Normal() {
    if (tm_DropArea)
        if (auto* img = tm_DropArea->GetComponent<SpriteRenderer>()) img->color = mImgDropAreaNormal;
}
void InGamePopup::SetImgDropArea_Infinite() {
    if (tm_DropArea)
        if (auto* img = tm_DropArea->GetComponent<SpriteRenderer>()) img->color = mImgDropAreaInfinite;
}
void InGamePopup::ActiveOffDropArea() { Show(tm_DropArea, false); }

// Clearing -------------------------------------------------------------------------------------

void InGamePopup::StopInGame() {
    // Clears the board but leaves the queue, which SetGameFieldClear or the next SetInitGame
    // empties.
    InitInGameObject();
    StopAllRoutines();
    AllHideComboEffect();
}

void InGamePopup::SetGameFieldClear() {
    // Delayed calls outlive the hidden panel: a countdown left running would end the game in the lobby.
    SetStopTimesUpUpdate();
    Show(m_goDeadLine, false);
    Show(m_goNextLevelEffect, false);
    for (auto& q : listNextDropJelly)
        if (q) Destroy(q.get());
    listNextDropJelly.clear();
    ClearBoard();
}

// Buttons --------------------------------------------------------------------------------------

void InGamePopup::OnClickBtnExit() {
    Play(FX::fx_jelly_button);
    if (auto* mgm = MainGameManager::Instance()) mgm->ShowIngameExitPopup();
}

void InGamePopup::ShowInfoPopup() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    // Keeps TouchHandler from moving or dropping the jelly behind the popup. The flag is not
    // cleared again here.
    mgm->isMessageFuncStop = true;
    AllHideComboEffect();
    Play(FX::fx_jelly_button);
    mgm->ShowInfoPopup();
}

// Barrels --------------------------------------------------------------------------------------

void InGamePopup::PlaceBarrels(int count) {
    auto* settings = InGameSettingManager::Instance();
    SceneObject* proto = settings ? settings->goBarrel.get() : nullptr;
    if (!proto || !m_tmDropsClones) return;
    for (int i = 0; i < count; ++i) {
        SceneObject* barrel = Instantiate(*proto, m_tmDropsClones.get());
        barrel->SetActive(true);
        // Barrels have their own list, so jelly counts, the game-over check and the saved board
        // leave them out; ClearBoard destroys them.
        mListGoBarrel.emplace_back(barrel);
        float x = Random::Range(-4.5f, 4.5f);
        int k = Random::Range(5, 8);
        // k is negated to put the barrel below the parent's origin: k = 6 gives a local y of -6.
        barrel->localPosition = {x, static_cast<float>(-k), 0};
    }
}

// Time Attack countdown ------------------------------------------------------------------------

void InGamePopup::SetTimesUpText(int seconds) {
    Text* t = mTxtTimesUpText.get();
    if (!t) return;
    // Minutes without padding and seconds with two digits: 75 gives "1:15" and 65 gives "1:05".
    // From 10 seconds down the text is red.
    t->SetText(FormatOrRaw("{0}:{1:00}", seconds / 60, seconds % 60));
    t->color = seconds <= 10 ? Color{1, 0, 0, 1} : Color{0, 91 / 255.f, 219 / 255.f, 1};
}

void InGamePopup::SetTimeAttackUpdateStart() {
    // Cancels a countdown that is still running, since two of them would take off two seconds at a
    // time. The direct tick then shows the full time at once: from 60, the tick that finds 0 comes
    // 60 seconds later.
    CancelInvoke("UpdateTimesUpTick");
    UpdateTimesUpTick();
    InvokeRepeating("UpdateTimesUpTick", 1.0f, 1.0f, [this] { UpdateTimesUpTick(); });
}

void InGamePopup::SetStopTimesUpUpdate() { CancelInvoke("UpdateTimesUpTick"); }

void InGamePopup::UpdateTimesUpTick() {
    // The end is tested before the decrement, so the last second is shown in full. Stopping the
    // repeat here keeps the game-over check from being started again a second later.
    if (m_iTimesUpTime <= 0) {
        SetText(mTxtTimesUpText, "0:00");
        if (auto* mgm = MainGameManager::Instance()) mgm->StartGameOverCheck(true);
        Show(mGoTimesUpWarning, false);
        SetStopTimesUpUpdate();
        return;
    }
    SetTimesUpText(m_iTimesUpTime);
    // At 60 and 30 seconds the warning goes off again after one second. In the last 10 seconds it
    // stays on, and the sound repeats with the tick until time is up.
    if (m_iTimesUpTime == 30 || m_iTimesUpTime == 60) {
        Show(mGoTimesUpWarning, true);
        Play(FX::fx_timealert);
        Invoke("SetOffEffectWarning", 1.0f, [this] { SetOffEffectWarning(); });
    } else if (m_iTimesUpTime <= 10) {
        Show(mGoTimesUpWarning, true);
        Play(FX::fx_timealert);
    }
    m_iTimesUpTime -= 1;
}

void InGamePopup::SetOffEffectWarning() { Show(mGoTimesUpWarning, false); }

// Hammer ---------------------------------------------------------------------------------------

void InGamePopup::DropPoke() {
    // Needs a hammer in stock, an unlocked button and a held jelly. The lock is set only after the
    // template is found, so a failed attempt does not block the button.
    if (m_i_pokeCount < 1 || isDropPokeDontTouch || !m_goDropTargetJelly) return;
    auto* settings = InGameSettingManager::Instance();
    SceneObject* proto = settings ? settings->goPoke.get() : nullptr;
    if (!proto) return;
    isDropPokeDontTouch = true;
    StopRoutine("WaitPokeDropModeOn");
    SceneObject* held = m_goDropTargetJelly.get();
    // Hidden, not released: the jelly remains m_goDropTargetJelly, so TouchHandler keeps running
    // and SetJellyDropActive can show it again.
    held->SetActive(false);
    SceneObject* poke = Instantiate(*proto, held->parent());
    poke->SetActive(true);
    poke->SetPosition(held->position());
    JellyBody::SetBodyType(*poke, BodyType::Static);
    mGoDropPoke = poke;
    m_isPokeDropMode = true;
    // For half a second ReleasePoke ignores a lift, so the tap that pressed the button does not
    // also drop the hammer.
    m_isPokeDropModeDontTouchState = true;
    StartRoutine("WaitPokeDropModeOn", WaitPokeDropModeOn());
}

Routine InGamePopup::WaitPokeDropModeOn() {
    co_await WaitSeconds(0.5);
    m_isPokeDropModeDontTouchState = false;
}

void InGamePopup::ReleasePoke() {
    SceneObject* poke = mGoDropPoke.get();
    if (!poke || m_isPokeDropModeDontTouchState) return;
    if (auto* fx = EffectManager::Instance()) fx->SoundPlay(FX::fx_hammer, 0.4f);
    JellyBody::SetBodyType(*poke, BodyType::Dynamic);
    if (auto* obstacle = poke->GetComponent<Obstacle>()) obstacle->DropObstacle();
    // The hammer no longer follows the finger once it falls, and a second lift finds nothing to
    // release.
    mGoDropPoke.reset();
    // The jelly stays hidden and the button locked for 1.5 seconds while the hammer falls.
    Invoke("SetJellyDropActive", 1.5f, [this] { SetJellyDropActive(); });
    // The hammer is spent here, on release, not when the button is pressed, and the new count is
    // stored right away.
    m_i_pokeCount = std::max(0, m_i_pokeCount - 1);
    SetPokeCountTxt();
    SavePokeCount();
}

void InGamePopup::SetJellyDropActive() {
    m_isPokeDropMode = false;
    Show(m_goDropTargetJelly, true);
    isDropPokeDontTouch = false;
}

void InGamePopup::SetPokeCountTxt() { SetText(mTxtPokeCount, std::to_string(m_i_pokeCount)); }

void InGamePopup::SavePokeCount() {
    MainGameManager* mgm = MainGameManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!mgm || !data) return;
    // Classic and Infinite keep separate counts. Time Attack matches neither test and stores
    // nothing.
    if (mgm->m_eGameType == E_GameType::E_INTINITE) data->SetInfinitePokeCount(m_i_pokeCount);
    if (mgm->m_eGameType == E_GameType::E_CLASSIC) data->SetClassicPokeCount(m_i_pokeCount);
}

void InGamePopup::IngameClassicModePokeCountSave() {
    if (auto* data = DataManager::Instance()) data->SetClassicPokeCount(m_i_pokeCount);
}

// Combos ---------------------------------------------------------------------------------------

void InGamePopup::AddCombo() {
    ++m_iGameMergeComboCount;
    // Restarting the wait lets merges less than 1.5 seconds apart add up: merges at 0, 1 and 2
    // seconds show one combo of 3 at 3.5 seconds.
    StopRoutine("waitComboEffect");
    StartRoutine("waitComboEffect", waitComboEffect());
}

Routine InGamePopup::waitComboEffect() {
    co_await WaitSeconds(1.5);
    ComboEffect* combo = comboEffect.get();
    SceneObject* parent = combo ? combo->gameObject()->parent() : nullptr;
    // The effect is shown only while it and its parent are active. The counters are reset either
    // way, so an unseen combo does not run into the next.
    if (combo && combo->gameObject()->activeInHierarchy() && parent && parent->activeInHierarchy())
        combo->ShowComboEffect(m_iGameMergeComboCount, m_iGameMergeComboJellyLevel);
    m_iGameMergeComboCount = 0;
    m_iGameMergeComboJellyLevel = 0;
}

void InGamePopup::AllHideComboEffect() {
    if (ComboEffect* combo = comboEffect.get()) combo->AllHide();
}

// Infinite board -------------------------------------------------------------------------------

InfiniteModeSaveData InGamePopup::CurrentBoard() const {
    InfiniteModeSaveData save;
    // Collects the held jelly, the queue and the dropped jellies. The queue's first entry is the
    // twin of the held one.
    save.m_save_goDropTargetJelly = m_goDropTargetJelly;
    save.m_save_listNextDropJelly = listNextDropJelly;
    save.m_save_listDropJellyClone = listDropJellyClone;
    return save;
}

void InGamePopup::SaveInfiniteData() {
    if (DataManager* data = DataManager::Instance()) data->SaveInfiniteSaveData(CurrentBoard());
}

void InGamePopup::LoadInfiniteData() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    auto list = data->GetInfiniteSaveDataPref();
    // No stored board leaves the queue empty, which SetGameStartInfinite takes as the sign to add
    // a base jelly.
    if (!list || list->empty()) return;
    const InfiniteModeSaveDataPref& pref = list->front();
    for (auto& q : listNextDropJelly)
        if (q) Destroy(q.get());
    listNextDropJelly.clear();
    // Stored levels start at 1 and template indexes at 0. The held jelly needs no step of its own
    // here, since NextJelly clones it from the first queue entry.
    for (int level : pref.listNextJelly) AddNexyDropJellyList(level - 1);
    const auto& templates = StandardList();
    MainGameManager* mgm = MainGameManager::Instance();
    for (const InfiniteModeJellyData& j : pref.listJellyData) {
        int index = j.iLevel - 1;
        // A stored level without a template is skipped, and the rest of the board is still
        // restored.
        if (index < 0 || index >= static_cast<int>(templates.size()) || !templates[index] || !m_tmDropsClones) continue;
        SceneObject* jelly = Instantiate(*templates[index], m_tmDropsClones.get());
        jelly->SetPosition({j.vecSavePos_X, j.vecSavePos_Y, j.vecSavePos_Z});
        jelly->localEulerAngles = {j.vecLocalEulerAngles_X, j.vecLocalEulerAngles_Y, j.vecLocalEulerAngles_Z};
        JellyBody::SetBodyType(*jelly, BodyType::Dynamic);
        if (mgm && j.iLevel <= static_cast<int>(mgm->m_ListJellySpeed.size()))
            JellyBody::SetGravityScale(*jelly, mgm->m_ListJellySpeed[j.iLevel - 1]);
        jelly->SetActive(true);
        listDropJellyClone.emplace_back(jelly);
        if (ObjectMerge* om = jelly->GetComponent<ObjectMerge>()) {
            // Marks the jelly as dropped and settled, so that a merge freezes and releases it like
            // the others on the board.
            om->isMoveEnd = true;
            om->isDropStarted = true;
        }
    }
}

void InGamePopup::InGameInfiniteSave() {
    SavePokeCount();
    SaveInfiniteData();
}

void InGamePopup::SetObjectDropAfterInfiniteModeSave() {
    // The name lets CancelInvokeSaveInfiniteMode withdraw the save while it is still pending.
    Invoke("InvokeSaveInfiniteMode", 1.5f, [this] { InvokeSaveInfiniteMode(); });
}

void InGamePopup::InvokeSaveInfiniteMode() {
    // The mode is tested when the delay is over, because the player may have left the Infinite
    // game in those 1.5 seconds.
    if (InInfiniteGame())
        if (auto* mgm = MainGameManager::Instance()) mgm->SaveInfiniteModeSave();
}

void InGamePopup::CancelInvokeSaveInfiniteMode() { CancelInvoke("InvokeSaveInfiniteMode"); }

// Closing or pausing during an Infinite game keeps the board for the next start.
void InGamePopup::OnApplicationPause(bool paused) {
    if (paused) KeepInfiniteBoard();
}

void InGamePopup::OnApplicationQuit() { KeepInfiniteBoard(); }

// The managers hear of quitting before this panel and read as gone from then on, so they are
// looked up in the scene. Once a game over has given the board up, or past the result, another
// panel than the exit question stands over the play screen and nothing is kept.
void InGamePopup::KeepInfiniteBoard() {
    auto* mgm = FindObjectOfType<MainGameManager>();
    auto* data = FindObjectOfType<DataManager>();
    auto* ui = FindObjectOfType<MainGameUIManager>();
    // An empty queue means that no board is in play, so an earlier save is not overwritten with
    // nothing.
    if (!mgm || !data || mgm->m_eGameType != E_GameType::E_INTINITE || listNextDropJelly.empty()) return;
    if (ui && ui->IsShowNotIngamePopup() && !ui->isExitPopupShow) return;
    // Writes through the object found above instead of calling SavePokeCount, which asks for the
    // instances that may already read as gone.
    data->SetInfinitePokeCount(m_i_pokeCount);
    data->SaveInfiniteSaveData(CurrentBoard());
}
