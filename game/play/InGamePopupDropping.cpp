/*
 * Moves jellies from the queue to the player's hand, into the box and through merges. NextJelly
 * keeps two queued, clones the first as the held jelly and previews the second. TouchHandler runs
 * each frame to aim it, and a lifted finger calls ReleaseHeldJelly, which puts it in play and soon
 * reports JellyMoveEnd to the game manager. CreateMergeJelly swaps two jellies for one of the next
 * level and briefly freezes those at rest. Template choice depends on the mode, the stage and
 * lastJellyLevel.
 */
#include "game/play/InGamePopup.h"

#include <algorithm>

#include "game/play/JellyBody.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/play/ObjectMerge.h"
#include "game/play/internal/InGamePopupSteps.h"
#include "game/play/internal/SceneActions.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SoftBodySprite.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIInput.h"

using namespace platform;
using FX = EffectManager::E_SoundFX;

namespace {

using InGamePopupSteps::JellyOf;
using SceneActions::Play;
using SceneActions::Show;

// Grows a merge-created jelly from a tenth of its size; ends with the jelly.
Routine CorotineMergeJellScale(Ref<SceneObject> jelly) {
    if (!jelly) co_return;
    // The full size is kept first, because the loop adds a fixed 0.1 and can overshoot. A jelly of
    // size 0.5 starts at 0.05, passes through about 0.45 to 0.55, and is then set back to exactly
    // 0.5.
    float sx = jelly->localScale.x, sy = jelly->localScale.y;
    jelly->localScale = {0.1f * sx, 0.1f * sy, 1};
    while (jelly && jelly->localScale.x < sx) {
        co_await WaitSeconds(0.01);
        // The jelly may be destroyed by another merge during the wait, so the reference is tested
        // again before use.
        if (!jelly) co_return;
        jelly->localScale = {jelly->localScale.x + 0.1f, jelly->localScale.y + 0.1f, 1};
    }
    if (jelly) jelly->localScale = {sx, sy, 1};
}

}  // namespace

// The queue and the held jelly -----------------------------------------------------------------

void InGamePopup::AddNexyDropJellyList(int standardIndex) {
    const auto& list = StandardList();
    if (standardIndex >= 0 && standardIndex < static_cast<int>(list.size()))
        AddNexyDropJellyList(list[standardIndex].get());
}

void InGamePopup::AddNexyDropJellyList(SceneObject* jellyTemplate) {
    if (!jellyTemplate || !m_goQueueHolder) return;
    SceneObject* instance = Instantiate(*jellyTemplate, m_goQueueHolder.get());
    listNextDropJelly.emplace_back(instance);
}

void InGamePopup::AddBaseJelly() { AddNexyDropJellyList(0); }

// Queues one jelly for Classic. The tutorial at stage 1 uses a fixed script; otherwise a weighted
// table row picks the template. It may queue nothing when no table or row fits, and NextJelly
// copes with that by using what is left.
void InGamePopup::AddNextJelly_Classic() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    int stage = mgm->m_gamelevel;
    int highest = mgm->lastJellyLevel;
    auto templateAt = [&](int i) -> SceneObject* {
        return i >= 0 && i < static_cast<int>(m_listClassicJellyList.size()) ? m_listClassicJellyList[i].get()
                                                                             : nullptr;
    };
    auto* ui = MainGameUIManager::Instance();
    // Each call moves the script on by one caption. Step 0 queues without changing the step,
    // because the opening sequence sets it to 1 when the first caption appears.
    if (stage == 1 && m_bTutorial) {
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
                // Turning the flag off here sends later calls to the weighted tables.
                m_bTutorial = false;
                if (ui) ui->HideTutorial();
                Play(FX::fx_jelly_button);
                AddNexyDropJellyList(templateAt(1));
                return;
        }
    }
    const JsonDataLevelGroup* table = nullptr;
    // Stages 1 to 5 use table 0, 6 to 9 table 1, and 10 upward table 2. A stage below 1 leaves the
    // table null and queues nothing.
    if (stage >= 1 && stage <= 5)
        table = mgm->TableAt(0);
    else if (stage >= 6 && stage <= 9)
        table = mgm->TableAt(1);
    else if (stage >= 10)
        table = mgm->TableAt(2);
    // The row follows lastJellyLevel: a value of 4 reads row 3. Values outside 1 to 10, or beyond
    // the table, are turned away before the lookup.
    if (!table || highest > 10 || highest < 1 || highest > static_cast<int>(table->levelGroup.size())) return;
    int index = LevelTables::WeightedChoice(table->levelGroup[highest - 1].multiValue);
    SceneObject* chosen = templateAt(index);
    if (!chosen) return;
    bool bubble = Random::Range(0, 100) < mgm->GetCurClearData().bubbleCreate;
    // The bubble is set on the shared template just before it is cloned. Each later pick of the
    // same template overwrites it, so false must be written as well as true.
    if (ObjectMerge* om = chosen->GetComponent<ObjectMerge>()) om->SetBubble(bubble);
    AddNexyDropJellyList(chosen);
}

void InGamePopup::AddNextJelly_Infinite_TimesUp() {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    const JsonDataLevelGroup& table = mgm->m_eGameType == E_GameType::E_TIMES_UP
                                          ? mgm->TimeAttackCreateJsonLevelGroup
                                          : mgm->InfiniteCreateJsonLevelGroup;
    int highest = mgm->lastJellyLevel;
    // Unlike the Classic tables, these accept a level of 11 too.
    if (highest > 11 || highest < 1 || highest > static_cast<int>(table.levelGroup.size())) return;
    int index = LevelTables::WeightedChoice(table.levelGroup[highest - 1].multiValue);
    const auto& list = StandardList();
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) return;
    // The normal Classic set refers to these same templates, so one may still carry a bubble from
    // there. Neither of these modes wants it.
    if (ObjectMerge* om = list[index]->GetComponent<ObjectMerge>()) om->SetBubble(false);
    AddNexyDropJellyList(list[index].get());
}

// Puts the next queued jelly in the player's hand. The order matters: the queue is topped up
// first, then the preview is drawn, and the held clone is made last.
void InGamePopup::NextJelly() {
    if (m_goDropTargetJelly) {
        Debug::Log("NextJelly Fail");
        return;
    }
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    // References to objects destroyed elsewhere are dropped first, so that the size test and
    // entries 0 and 1 below count only live jellies.
    std::erase_if(listNextDropJelly, [](auto& r) { return !r; });
    // One entry is for holding and one for previewing, so a queue of one or none gets another. A
    // single call adds at most one.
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
    // The count covers only jellies already in play; the one about to be held is not in it.
    mgm->SetLastJellyLevel(level, GetJellyLevelCount(level));
    if (!m_tmDropsClones || !tm_dropPrevJelly) return;
    // The held jelly is a clone, and entry 0 stays queued until ReleaseHeldJelly destroys it.
    SceneObject* held = Instantiate(*listNextDropJelly[0], m_tmDropsClones.get());
    held->SetPosition(tm_dropPrevJelly->position());
    // A static body keeps the jelly hanging until it is released.
    JellyBody::SetBodyType(*held, BodyType::Static);
    m_goDropTargetJelly = held;
    held->SetActive(true);
    if (SceneObject* guide = tm_DropArea.get()) {
        Vec3 p = guide->position();
        guide->SetPosition({0, p.y, p.z});
        guide->SetActive(true);
    }
    // Handles the touch at once, so a finger already on the screen moves the new jelly without
    // waiting for the next Update.
    TouchHandler();
}

void InGamePopup::SetNextJellyNevi(SceneObject* jelly) {
    ObjectMerge* om = jelly ? jelly->GetComponent<ObjectMerge>() : nullptr;
    Image* img = m_imgNextJelly.get();
    // Without a jelly component or an image, the preview stays as it was.
    if (!om || !img) return;
    img->sprite = om->m_objectType.GetGoalSprite();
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

// Turns a screen x into a world x the held jelly may take. Without a camera the starting value is
// 0.
float InGamePopup::ClampedWorldX(float screenX) const {
    Camera* cam = controlCamera.get();
    float x = cam ? cam->ScreenToWorldPoint({screenX, 0}).x : 0;
    if (m_tmListTouchLimitPos.size() >= 2 && m_tmListTouchLimitPos[0] && m_tmListTouchLimitPos[1]) {
        float lo = m_tmListTouchLimitPos[0]->position().x, hi = m_tmListTouchLimitPos[1]->position().x;
        ObjectMerge* held = JellyOf(m_goDropTargetJelly);
        // Wide jellies stop half a unit earlier on both sides: limits of -3 and 3 become -2.5 and
        // 2.5.
        if (held && held->m_objectType.MoveAreaWidth >= 200) lo += 0.5f, hi -= 0.5f;
        // std::clamp needs its lower bound first, so min and max put the two markers in order
        // whichever way they were placed.
        x = std::clamp(x, std::min(lo, hi), std::max(lo, hi));
    }
    return x;
}

void InGamePopup::MoveDropArea(float screenX, float screenY) {
    SceneObject* guide = tm_DropArea.get();
    // The guide has its own camera and its own limits, so its x can differ from that of the jelly.
    // The control camera stands in when no interface camera is set.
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
    // A touch that began on an interface control is that control's alone, up to its release: the
    // tap on a HUD button or on the card that started this game neither aims nor drops.
    if (UIInput::pointerConsumedThisFrame()) return;
    MainGameManager* mgm = MainGameManager::Instance();
    auto* ui = MainGameUIManager::Instance();
    // These tests keep input off during the opening, after the game is decided, and between a
    // release and the next NextJelly.
    if (!mgm || mgm->isMessageFuncStop || mgm->isGameDecided || !isDropJellyPossible || !m_goDropTargetJelly)
        return;
    if (ui && ui->IsShowNotIngamePopup()) return;
    if (Input::touchCount() == 0) return;
    Touch touch = Input::GetTouch(0);
    float x = touch.position.x, y = touch.position.y;

    float worldX = ClampedWorldX(x);
    // The hammer, when there is one, follows the finger together with the held jelly.
    for (SceneObject* o : {m_goDropTargetJelly.get(), mGoDropPoke.get()}) {
        if (!o) continue;
        Vec3 p = o->position();
        o->SetPosition({worldX, p.y, p.z});
    }
    MoveDropArea(x, y);

    // Only a lifted finger drops. On a screen 1000 high, a lift at y = 780 or more still moves the
    // jelly but leaves it in hand.
    if (touch.phase != TouchPhase::Ended || y >= 0.78f * static_cast<float>(Screen::height())) return;
    // While the hammer is armed, the lift releases it and the held jelly stays where it is.
    if (m_isPokeDropMode) {
        ReleasePoke();
        return;
    }
    ReleaseHeldJelly(x);
}

bool InGamePopup::IsReleaseSpaceFree(Vec2 point) const {
    SceneObject* held = m_goDropTargetJelly.get();
    PhysicsWorld* world = held && held->scene() ? held->scene()->FindSystem<PhysicsWorld>() : nullptr;
    // With no held jelly or no physics world there is nothing to test, and the space counts as
    // free.
    if (!world) return true;
    for (Collider* c : world->OverlapCircle(point, 0.5f)) {
        SceneObject* o = c->gameObject();
        // The held jelly hangs at the same height as the tested point, so its own colliders would
        // otherwise block the release.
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

    // MoveAreaWidth is measured against a width of 750, and f is half of it as a share of the
    // screen. A width of 150 gives f = 0.1, so on a screen 1080 wide x is kept between 108 and
    // 972. The clamp needs f to be at most 0.5.
    float f = om->m_objectType.MoveAreaWidth * 0.5f / 750.f;
    float w = static_cast<float>(Screen::width());
    float x = std::clamp(screenX, f * w, (1 - f) * w);
    float worldX = ClampedWorldX(x);
    Debug::Log(FormatOrRaw("Touch Pos:{0}", x));
    Debug::Log(FormatOrRaw("rangevalue = {0}", f));
    Vec3 hang = tm_dropPrevJelly ? tm_dropPrevJelly->position() : held->position();
    // Returning here leaves the jelly held and the queue unchanged, so the player can simply try
    // again.
    if (!IsReleaseSpaceFree({worldX, hang.y})) return;
    if (!held->GetComponent<SoftBodySprite>()) return;

    // From here on the release goes through. Every check that can refuse it stands above, so a
    // refused release never leaves a jelly half dropped.
    JellyBody::SetBodyType(*held, BodyType::Dynamic);
    int level = om->level();
    // Level 1 reads entry 0. A level without an entry keeps the gravity scale it already has.
    if (level >= 1 && level <= static_cast<int>(mgm->m_ListJellySpeed.size()))
        JellyBody::SetGravityScale(*held, mgm->m_ListJellySpeed[level - 1]);
    // BubbleTrigger ignores an entering jelly until this is set.
    om->isDropStarted = true;
    held->SetPosition({worldX, hang.y, hang.z});

    // The same object changes from held to in play. Its source at the front of the queue is then
    // removed, which makes the previewed jelly the next one.
    listDropJellyClone.emplace_back(held);
    if (listNextDropJelly[0]) Destroy(listNextDropJelly[0].get());
    listNextDropJelly.erase(listNextDropJelly.begin());
    om->StartMoveStopCheck();
    isDropJellyPossible = false;
    // Only the reference is cleared, as the object now belongs to listDropJellyClone. NextJelly
    // would refuse to run if it stayed set.
    m_goDropTargetJelly.reset();
    StartRoutine("CheckAllStopJelly", CheckAllStopJelly());
}

Routine InGamePopup::CheckAllStopJelly() {
    // The wait is a fixed 0.2 seconds, and no jelly's movement is looked at before JellyMoveEnd is
    // called.
    co_await WaitSeconds(0.2);
    Debug::Log("CheckAllStopJelly");
    if (auto* mgm = MainGameManager::Instance()) mgm->JellyMoveEnd();
}

// Merging --------------------------------------------------------------------------------------

void InGamePopup::CreateMergeJelly(ObjectMerge* previous, ObjectMerge* created) {
    MainGameManager* mgm = MainGameManager::Instance();
    if (!previous || !created || !mgm || !m_tmDropsClones) return;
    Play(FX::fx_jelly_merge);
    // Positions and level are read before the loop below, which destroys both jellies.
    Vec3 a = previous->gameObject()->position(), b = created->gameObject()->position();
    // Levels count from 1 and templates from 0, so the old level is already the index of the next
    // one: two jellies of level 3 ask for index 3, the fourth template.
    int nextIndex = previous->level();
    for (ObjectMerge* j : {previous, created}) {
        SceneObject* o = j->gameObject();
        o->SetActive(false);
        // Both leave the list before the counts and checks further down walk it.
        std::erase_if(listDropJellyClone, [o](auto& r) { return r.get() == o; });
        Destroy(o);
    }
    SceneObject* proto = GetCreateJellyList(nextIndex);
    // With no template for the next level, both jellies are gone and nothing takes their place.
    // The hammer, goal and combo steps are skipped too.
    if (!proto) return;
    SceneObject* jelly = Instantiate(*proto, m_tmDropsClones.get());
    listDropJellyClone.emplace_back(jelly);
    // The new jelly appears midway between the two, 1.5 higher: heights of 2 and 4 give 4.5.
    jelly->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2 + 1.5f, (a.z + b.z) / 2});
    jelly->SetActive(true);
    ObjectMerge* om = jelly->GetComponent<ObjectMerge>();
    if (!om) return;
    om->SetBubble(false);
    om->SetUpgrade();
    // This jelly never passes through ReleaseHeldJelly, so it is marked as dropped here. Otherwise
    // it could not free a bubbled twin.
    om->isDropStarted = true;
    om->JellyHappyEvent();
    // Only a released jelly takes its level's fall speed; this one falls as its template does.
    int level = om->level();
    // Reaching the top level earns one hammer, which is saved at once. Time Attack gives none.
    if (level == maxJellyLevel && mgm->m_eGameType != E_GameType::E_TIMES_UP) {
        ++m_i_pokeCount;
        SetPokeCountTxt();
        SavePokeCount();
    }
    // The new jelly is already in listDropJellyClone, so the goal display and the count passed on
    // below include it.
    SetClearLevelUI();
    mgm->SetLastJellyLevel(level, GetJellyLevelCount(level));
    m_iGameMergeComboJellyLevel = std::max(m_iGameMergeComboJellyLevel, level);
    AddCombo();
    om->StartMoveStopCheck();
    // Jellies at rest are made static while the new one grows, so its swelling body does not push
    // them about. ReturnBodyType makes them dynamic again after 0.25 seconds.
    for (auto& r : listDropJellyClone)
        if (ObjectMerge* j = JellyOf(r); j && j->isMoveEnd) JellyBody::SetBodyType(*r, BodyType::Static);
    om->StartRoutine("CorotineMergeJellScale", CorotineMergeJellScale(jelly));
    Invoke("ReturnBodyType", 0.25f, [this] { ReturnBodyType(); });
}

void InGamePopup::ReturnBodyType() {
    for (auto& r : listDropJellyClone)
        if (ObjectMerge* j = JellyOf(r); j && j->isMoveEnd) JellyBody::SetBodyType(*r, BodyType::Dynamic);
}

int InGamePopup::GetJellyLevelCount(int level) const {
    // Level 0 stands for barrels, matching goal rows whose goalJellyLevel is 0.
    if (level == 0) return m_i_barrelDestroyCount;
    int count = 0;
    for (auto& r : listDropJellyClone) {
        ObjectMerge* j = JellyOf(r);
        // A dead reference, or an object without the jelly component, is logged and left out of
        // the count.
        if (!j) {
            Debug::Log("go null");
            continue;
        }
        if (j->level() == level) ++count;
    }
    return count;
}

// One flagged jelly in play is enough. The held jelly is not looked at, and an empty box gives
// false.
bool InGamePopup::CheckGameOver() const {
    for (auto& r : listDropJellyClone)
        if (ObjectMerge* j = JellyOf(r); j && j->isGameOver) return true;
    return false;
}
