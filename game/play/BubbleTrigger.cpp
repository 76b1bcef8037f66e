/*
 * Frees a bubbled jelly when a dropped jelly of the same level, itself without a bubble, enters
 * the trigger. The entering jelly is consumed, the bubbled one stays in play, and a burst is shown
 * in its place for one second.
 */
#include "game/play/BubbleTrigger.h"

#include "game/play/MainGameManager.h"
#include "game/play/ObjectMerge.h"
#include "platform/physics/Collider.h"

using namespace platform;

void BubbleTrigger::OnTriggerEnter(Collider& other) {
    ObjectMerge* bubbled = originJellyData.get();
    ObjectMerge* entering = other.gameObject()->GetComponentInParent<ObjectMerge>();
    if (!bubbled || !entering || entering == bubbled || !bubbled->m_isBubble) return;
    if (entering->m_isBubble || entering->level() != bubbled->level() || entering->isMergeEventStart) return;
    if (!entering->isDropStarted) return;  // the held jelly touches nothing
    entering->SetBubbleMergeDestroy();
    bubbled->m_isBubble = false;
    MainGameManager* mgm = MainGameManager::Instance();
    SceneObject* parent = bubbled->gameObject()->parent();
    if (mgm && parent) {
        if (SceneObject* proto = mgm->m_goMerge_BubbleEffect.get()) {
            SceneObject* burst = Instantiate(*proto, parent);
            burst->localScale = {1, 1, 1};
            // The local position can be copied as it is because the burst was created under the
            // jelly's own parent.
            burst->localPosition = bubbled->gameObject()->localPosition;
            burst->SetActive(true);
            mgm->WaitDestroyGameObject(burst, 1.0f);
        }
    }
    gameObject()->SetActive(false);
}
