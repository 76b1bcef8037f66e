/*
 * Keeps one jelly's state in flags that contact handlers and timed routines both read and write. A
 * jelly starts held, falls once isDropStarted is set, rests when isMoveEnd is set, and is on its
 * way out once isMergeEventStart is set. Scene objects are held by Ref and tested before use, as
 * they can be destroyed first.
 */
#pragma once
#include <vector>

#include "game/play/GameTypes.h"
#include "game/play/ObjectType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Collider;
}

// The behaviour of every jelly in the box: merging with a touching twin, the rest test and its
// points, the end-zone flag, the barrels it touches, and its face.
class ObjectMerge : public platform::Behaviour {
    JB_COMPONENT(ObjectMerge)
public:
    // Read once in Awake to show or hide the bounce object; changing it later has no effect there.
    bool m_isBounceMode = true;
    ObjectType m_objectType;
    platform::Ref<platform::SceneObject> m_goBounce;
    // Claims the jelly for one merge or destruction; no method of this class clears it.
    bool isMergeEventStart = false;
    bool isMoveEnd = false;
    // Has touched the floor or another released jelly; the rest test needs it unless forced.
    bool isEnterTrigger = false;
    bool bounceEnd = false;
    bool isUpgradeJelly = false;
    std::string m_aniMergeEffect = "merge";
    std::string m_aniUpgradeEffect = "upgrade";
    platform::Ref<platform::SceneObject> m_goMergeEffectPrefab;  // a template, may be empty
    platform::Ref<platform::SceneObject> m_goMergeEffectTemp;
    float touchRangeValue = 0.1f;
    // Landing sounds left to play.
    int m_i_bounceCount = 3;
    bool isGameOver = false;
    bool isDropStarted = false;
    platform::Ref<platform::SceneObject> m_goBubble;
    bool m_isBubble = false;
    bool m_isBarrel = false;
    // Barrels this jelly would break by merging; each is listed once.
    std::vector<platform::Ref<platform::SceneObject>> m_goListObstacle;
    JellyState _jellyState = JellyState::Normal;
    bool isForceStop = false;

    int level() const { return m_objectType.level; }

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void SetBubble(bool bubble);
    void SetTriggerEnter() { isEnterTrigger = true; }
    void MergeJellyEvent(ObjectMerge& other);
    void SetDestroyForPoke();
    void SetBarrelDestroy();
    void SetBubbleMergeDestroy();
    void SetUpgrade();
    void SetPlayUpgradeAni();
    void SetPlayMergeDestroyAni();
    void DestroyMergeEffect();
    void StartMoveStopCheck();
    void SetForceMoveStop();
    void BounceEndEvent();
    void CheckJellyHard(platform::Collider& other);
    void JellyHappyEvent();
    void AfterNormalStateEvent();
    void ChangeJellyState(JellyState state);
    SpriteRef GetSkinSprite(JellyState state) const;

private:
    void EnterGameEndZone();
    int m_iEndZoneContacts = 0;  // end-zone colliders currently touching
    platform::Routine waitCreateUpgrade(platform::Ref<ObjectMerge> other);
    platform::Routine coroutineMergeDestroy(platform::Ref<ObjectMerge> jelly);
    platform::Routine CoroutineUpgradeEffect();
    platform::Routine coroutineStop();
    platform::Routine WaitHideBounce();
    platform::Collider* OwnCollider() const;
};
