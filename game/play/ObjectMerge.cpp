/*
 * Runs one jelly from its release to its destruction. Contacts arrive at OnTriggerEnter, which
 * handles landing, barrels and the end zone, or through ObjectMergeTrigger at MergeJellyEvent,
 * which joins two released jellies of equal level. A timed rest test samples the position, gives
 * points and marks the jelly as resting, and the end-zone check depends on that mark. A merge
 * claims both jellies through isMergeEventStart, then timed routines create the successor and
 * remove the pair. Points and list changes go through MainGameManager, and its absence is
 * tolerated.
 */
#include "game/play/ObjectMerge.h"

#include <algorithm>
#include <cmath>

#include "game/play/BubbleTrigger.h"
#include "game/play/InGamePopup.h"
#include "game/play/JellyBody.h"
#include "game/play/MainGameManager.h"
#include "game/play/ObjectMergeTrigger.h"
#include "game/play/Obstacle.h"
#include "game/sound/EffectManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/Time.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/SoftBodySprite.h"

using namespace platform;

namespace {
constexpr const char* kBubbleChild = "bubble_ball_ef";
}

// Holders are gathered before any component is added, so circles added below do not join the walk,
// and an object with several circles is set up once. The bubble child is left out because
// SetBubble gives it its own trigger component.
void ObjectMerge::Awake() {
    m_goListObstacle.clear();
    if (SceneObject* bounce = gameObject()->Find("Bounce")) {
        m_goBounce = bounce;
        bounce->SetActive(m_isBounceMode);
    }
    std::vector<SceneObject*> holders;
    for (CircleCollider* c : gameObject()->GetComponentsInChildren<CircleCollider>(true)) {
        SceneObject* holder = c->gameObject();
        if (holder->name != kBubbleChild &&
            std::find(holders.begin(), holders.end(), holder) == holders.end())
            holders.push_back(holder);
    }
    for (SceneObject* holder : holders) {
        // Level 6 templates come without trigger areas on their pieces; they get them here.
        CircleCollider* first = holder->GetComponent<CircleCollider>();
        if (level() == 6 && first && !first->isTrigger()) {
            auto* extra = holder->AddComponent<CircleCollider>();
            // The added area is slightly smaller than the body circle: a radius of 20 gives a
            // trigger of 19.
            extra->SetRadius(first->radius() * 0.95f);
            extra->SetOffset(first->offset());
            extra->SetTrigger(true);
            // They meet what the ring's own triggers would.
            if (auto* soft = gameObject()->GetComponent<SoftBodySprite>())
                extra->SetCollisionFilter(soft->triggerCategory, soft->triggerMask);
        }
        if (!holder->GetComponent<ObjectMergeTrigger>())
            holder->AddComponent<ObjectMergeTrigger>()->SetTargetObjectMerge(this);
    }
}

// The child is looked up on first use and its trigger component is added only once. Without such a
// child the flag is still set, so MergeJellyEvent refuses the jelly either way.
void ObjectMerge::SetBubble(bool bubble) {
    if (!m_goBubble) m_goBubble = gameObject()->Find(kBubbleChild);
    if (SceneObject* b = m_goBubble.get()) {
        auto* trigger = b->GetComponent<BubbleTrigger>();
        if (!trigger) trigger = b->AddComponent<BubbleTrigger>();
        if (!trigger->originJellyData) trigger->originJellyData = this;
        b->SetActive(bubble);
    }
    m_isBubble = bubble;
}

// Contacts ---------------------------------------------------------------------------------------

// The jelly held above the box is not in the box yet: touching it is no landing and no rest.
static bool IsHeldJelly(SceneObject* o) {
    ObjectMerge* jelly = o->GetComponentInParent<ObjectMerge>();
    return jelly && !jelly->isDropStarted;
}

void ObjectMerge::OnTriggerEnter(Collider& other) {
    SceneObject* otherObject = other.gameObject();
    const std::string& tag = otherObject->tag;
    if (tag == "GameEnd") {
        // Counted while held too: a big jelly can hang into the zone and rest there later.
        ++m_iEndZoneContacts;
        // A jelly still falling only raises the count; coroutineStop looks at it once the jelly
        // rests, because no second enter event would come for a zone already touched.
        if (isMoveEnd) EnterGameEndZone();
        return;
    }
    // Neither the held jelly nor what touches it takes the contact: a jelly still falling below the
    // hang point would otherwise give the held one a landing, and with it a rest in mid-air.
    if (!isDropStarted || IsHeldJelly(otherObject)) return;
    if (tag == "Bottom") isEnterTrigger = true;
    BounceEndEvent();
    if (m_i_bounceCount > 0) {
        // The count picks the cue and then drops: 3 plays fx_jelly_bounce, 2 the "re" cue, 1 the
        // "rere" cue, and at 0 contacts are silent.
        static const EffectManager::E_SoundFX cues[] = {EffectManager::E_SoundFX::fx_jelly_bounce_rere,
                                                        EffectManager::E_SoundFX::fx_jelly_bounce_re,
                                                        EffectManager::E_SoundFX::fx_jelly_bounce};
        if (auto* fx = EffectManager::Instance()) fx->SoundPlay(cues[std::min(m_i_bounceCount, 3) - 1]);
        --m_i_bounceCount;
    }
    if (tag == "Barrel") {
        // The object that owns the Obstacle is listed, not the collider that was hit, so several
        // colliders of one barrel make one entry. A barrel already being destroyed is not added.
        auto* obstacle = otherObject->GetComponentInParent<Obstacle>();
        SceneObject* barrel = obstacle ? obstacle->gameObject() : otherObject;
        bool listed = false;
        for (auto& r : m_goListObstacle) listed = listed || r.get() == barrel;
        if (!(obstacle && obstacle->isDestroyEvent) && !listed) m_goListObstacle.emplace_back(barrel);
    }
    if (otherObject->GetComponent<ObjectMerge>()) {
        if (_jellyState == JellyState::Normal) CheckJellyHard(other);
        BounceEndEvent();
    }
}

void ObjectMerge::OnTriggerExit(Collider& other) {
    SceneObject* otherObject = other.gameObject();
    const std::string& tag = otherObject->tag;
    if (tag == "GameEnd") {
        m_iEndZoneContacts = std::max(0, m_iEndZoneContacts - 1);
        isGameOver = false;
    }
    if (tag == "Barrel") {
        auto* obstacle = otherObject->GetComponentInParent<Obstacle>();
        SceneObject* barrel = obstacle ? obstacle->gameObject() : otherObject;
        // One collider leaving does not mean the jellies and barrel are apart, so the entry goes
        // only beyond a distance of 2. An offset of (1, 1) is about 1.4 and keeps the barrel
        // listed for the next merge; (2, 1) is about 2.2 and drops it.
        Vec2 d = gameObject()->localPosition.xy() - barrel->localPosition.xy();
        if (!(obstacle && obstacle->isDestroyEvent) && d.Length() > 2.0f)
            std::erase_if(m_goListObstacle, [&](auto& r) { return r.get() == barrel; });
    }
    if (otherObject->GetComponent<ObjectMerge>() && _jellyState == JellyState::Happy) {
        ChangeJellyState(JellyState::Normal);
        CancelInvoke("AfterNormalStateEvent");
    }
}

// A resting jelly in the end zone starts the game-over check, unless play is paused.
void ObjectMerge::EnterGameEndZone() {
    isGameOver = true;
    MainGameManager* mgm = MainGameManager::Instance();
    if (mgm && !mgm->isMessageFuncStop) mgm->StartGameOverCheck(false);
}

// Merging ----------------------------------------------------------------------------------------

void ObjectMerge::MergeJellyEvent(ObjectMerge& other) {
    // The checks run from cheap to costly and change nothing but isEnterTrigger until all have
    // passed. A jelly at the goal level stays as it is: the goal is the stage's own in E_CLASSIC
    // and maxJellyLevel in the other modes.
    MainGameManager* mgm = MainGameManager::Instance();
    if (!mgm) return;
    if (m_isBubble || other.m_isBubble) return;
    if (!isDropStarted || !other.isDropStarted) return;  // the held jelly meets nothing
    // Set before the levels are compared, so leaning on a jelly of another level also counts as
    // support in the rest test.
    isEnterTrigger = true;
    // Most contacts are between different levels: the stage row is read only for twins.
    if (level() != other.level()) return;
    int goal = maxJellyLevel;
    if (mgm->m_eGameType == E_GameType::E_CLASSIC) goal = mgm->GetCurClearData().goalJellyLevel;
    if (level() == goal) return;
    if (isMergeEventStart || other.isMergeEventStart) return;

    // Both sides are claimed before anything else happens. The same touch can be reported again by
    // the partner or by another piece, and the flags make that call return without a second
    // successor or second points.
    isMergeEventStart = true;
    other.isMergeEventStart = true;
    // This ends a rest test still running, so a jelly that merges before resting earns no
    // AddPoint. The merge routines must start after this call, or it would stop them too.
    StopAllRoutines();
    other.StopAllRoutines();
    StartRoutine("waitCreateUpgrade", waitCreateUpgrade(&other));
    mgm->AddPoint(m_objectType.MergePoint);
    // Stopping the routines also cut short CoroutineUpgradeEffect before its own clean-up, so its
    // effect is removed by hand.
    other.DestroyMergeEffect();
    DestroyMergeEffect();
    StartRoutine("coroutineMergeDestroy", coroutineMergeDestroy(&other));
    StartRoutine("coroutineMergeDestroy", coroutineMergeDestroy(this));
    other.SetBarrelDestroy();
    SetBarrelDestroy();
}

// The successor is made 0.2 seconds into the merge, while both jellies still exist, since
// coroutineMergeDestroy removes them only after 1 second. The Ref is tested after the wait because
// the partner may have gone by then.
Routine ObjectMerge::waitCreateUpgrade(Ref<ObjectMerge> other) {
    co_await WaitSeconds(0.2);
    MainGameManager* mgm = MainGameManager::Instance();
    if (other && mgm && mgm->ingamePopup) mgm->ingamePopup->CreateMergeJelly(other.get(), this);
}

Routine ObjectMerge::coroutineMergeDestroy(Ref<ObjectMerge> jelly) {
    if (jelly) jelly->SetPlayMergeDestroyAni();
    co_await WaitSeconds(1.0);
    if (!jelly) co_return;
    if (MainGameManager* mgm = MainGameManager::Instance()) mgm->RemoveIngameListDropJellyClone(jelly.get());
    Destroy(jelly->gameObject());
}

// Unlike a merge, this asks the manager to drop the jelly from its list at once and not only after
// the animation; coroutineMergeDestroy asks again a second later. The claim flag keeps merges and
// further hammer contacts away meanwhile.
void ObjectMerge::SetDestroyForPoke() {
    if (MainGameManager* mgm = MainGameManager::Instance()) mgm->AddPoint(m_objectType.MergePoint);
    StopAllRoutines();
    isMergeEventStart = true;
    DestroyMergeEffect();
    StartRoutine("coroutineMergeDestroy", coroutineMergeDestroy(this));
    if (MainGameManager* mgm = MainGameManager::Instance()) mgm->RemoveIngameListDropJellyClone(this);
}

// Gives no points itself and leaves running routines alone.
void ObjectMerge::SetBubbleMergeDestroy() {
    isMergeEventStart = true;
    DestroyMergeEffect();
    StartRoutine("coroutineMergeDestroy", coroutineMergeDestroy(this));
}

void ObjectMerge::SetBarrelDestroy() {
    MainGameManager* mgm = MainGameManager::Instance();
    for (auto& r : m_goListObstacle) {
        SceneObject* barrel = r.get();
        if (!barrel || !barrel->activeInHierarchy() || barrel->isDestroying()) continue;
        auto* obstacle = barrel->GetComponent<Obstacle>();
        if (!obstacle || obstacle->isDestroyEvent) continue;
        // Marked before the manager is told, so a barrel touched by both merging jellies is
        // counted once: the second list finds the flag set and skips it.
        obstacle->isDestroyEvent = true;
        if (mgm && mgm->ingamePopup) mgm->ingamePopup->m_i_barrelDestroyCount += 1;
        if (mgm) mgm->DestroyObstacleEvent(barrel);
    }
    m_goListObstacle.clear();
}

// Creation and effects ---------------------------------------------------------------------------

void ObjectMerge::SetUpgrade() {
    isUpgradeJelly = true;
    // A merged jelly counts as resting from the start, so an end-zone contact starts the check
    // without a rest test.
    isMoveEnd = true;
    SetPlayUpgradeAni();
}

void ObjectMerge::SetPlayUpgradeAni() {
    if (auto* anim = gameObject()->GetComponent<Animation>()) anim->Play(m_aniUpgradeEffect);
    if (m_goMergeEffectPrefab) StartRoutine("CoroutineUpgradeEffect", CoroutineUpgradeEffect());
}

void ObjectMerge::SetPlayMergeDestroyAni() {
    if (auto* anim = gameObject()->GetComponent<Animation>()) anim->Play(m_aniMergeEffect);
}

void ObjectMerge::DestroyMergeEffect() {
    if (SceneObject* fx = m_goMergeEffectTemp.get()) Destroy(fx);
    m_goMergeEffectTemp.reset();
}

Routine ObjectMerge::CoroutineUpgradeEffect() {
    SceneObject* self = gameObject();
    SceneObject* proto = m_goMergeEffectPrefab.get();
    if (!proto || !self->parent()) co_return;
    // The effect is a sibling of the jelly, so it does not vanish with it and DestroyMergeEffect
    // has to remove it. Its scale is twice the jelly's, 0.5 becoming 1.
    SceneObject* fx = Instantiate(*proto, self->parent());
    fx->SetPosition(self->position());
    fx->localScale = self->localScale * 2.f;
    fx->SetActive(true);
    m_goMergeEffectTemp = fx;
    co_await WaitSeconds(2.0);
    DestroyMergeEffect();
}

// Rest test --------------------------------------------------------------------------------------

void ObjectMerge::StartMoveStopCheck() { StartRoutine("coroutineStop", coroutineStop()); }

void ObjectMerge::SetForceMoveStop() { isForceStop = true; }

Routine ObjectMerge::coroutineStop() {
    co_await WaitSeconds(0.3);
    Vec3 last = gameObject()->position();
    isForceStop = false;
    Invoke("SetForceMoveStop", 1.0f, [this] { SetForceMoveStop(); });
    for (;;) {
        co_await WaitSeconds(0.1);
        Vec3 now = gameObject()->position();
        Vec3 d = now - last;
        float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        last = now;
        if (isForceStop || (distance <= 1.0f && isEnterTrigger)) break;
    }
    CancelInvoke("SetForceMoveStop");
    MainGameManager* mgm = MainGameManager::Instance();
    if (mgm) mgm->AddPoint(m_objectType.AddPoint);
    isMoveEnd = true;
    if (mgm && mgm->ingamePopup) mgm->ingamePopup->SaveInfiniteProgress();
    // A jelly that came to rest inside the end zone counts as having entered it at rest.
    if (m_iEndZoneContacts > 0) EnterGameEndZone();
}

// Landing and faces ------------------------------------------------------------------------------

void ObjectMerge::BounceEndEvent() {
    // Only the first landing hides the bounce object, 0.1 seconds later. On an inactive jelly the
    // flag is set but no routine starts.
    if (bounceEnd) return;
    bounceEnd = true;
    if (gameObject()->activeInHierarchy()) StartRoutine("WaitHideBounce", WaitHideBounce());
}

Routine ObjectMerge::WaitHideBounce() {
    co_await WaitSeconds(0.1);
    if (SceneObject* b = m_goBounce.get()) b->SetActive(false);
}

// Prefers a trigger circle and falls back to the first circle; the result can be null, which
// CheckJellyHard allows for.
Collider* ObjectMerge::OwnCollider() const {
    for (CircleCollider* c : gameObject()->GetComponents<CircleCollider>())
        if (c->isTrigger()) return c;
    return gameObject()->GetComponent<CircleCollider>();
}

void ObjectMerge::CheckJellyHard(Collider& other) {
    Collider* own = OwnCollider();
    if (own && own->bounds().y < other.bounds().y) ChangeJellyState(JellyState::Hard);
    // The return to Normal is scheduled whether or not the face changed.
    Invoke("AfterNormalStateEvent", 3.0f, [this] { AfterNormalStateEvent(); });
}

void ObjectMerge::JellyHappyEvent() {
    // A jelly already happy keeps its running timer, so repeated calls do not prolong the face.
    if (_jellyState == JellyState::Happy) return;
    ChangeJellyState(JellyState::Happy);
    Invoke("AfterNormalStateEvent", 3.0f, [this] { AfterNormalStateEvent(); });
}

void ObjectMerge::AfterNormalStateEvent() { ChangeJellyState(JellyState::Normal); }

void ObjectMerge::ChangeJellyState(JellyState state) {
    _jellyState = state;
    auto* soft = gameObject()->GetComponent<SoftBodySprite>();
    // The state changes even when no sprite is set for it; the old picture then stays.
    SpriteRef skin = GetSkinSprite(state);
    if (soft && skin) {
        soft->SetSprite(skin);
        soft->ForceRebuild();
    }
}

SpriteRef ObjectMerge::GetSkinSprite(JellyState state) const {
    switch (state) {
        case JellyState::Normal: return m_objectType.NormalSprite;
        case JellyState::Hard: return m_objectType.HardSprite;
        case JellyState::Happy: return m_objectType.HappySprite;
    }
    return nullptr;
}
