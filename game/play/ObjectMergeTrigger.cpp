/*
 * Turns a touch between circles of two different jellies into a MergeJellyEvent call on the owner,
 * which decides whether they merge.
 */
#include "game/play/ObjectMergeTrigger.h"

#include "game/play/ObjectMerge.h"
#include "platform/physics/Collider.h"

using namespace platform;

void ObjectMergeTrigger::SetTargetObjectMerge(ObjectMerge* target) { targetObjectMerge = target; }

void ObjectMergeTrigger::OnTriggerEnter(Collider& other) {
    ObjectMerge* target = targetObjectMerge.get();
    if (!target) return;
    SceneObject* otherObject = other.gameObject();
    // A piece of the same jelly is no partner.
    if (otherObject->parent() == gameObject()->parent() && otherObject->parent() != nullptr &&
        otherObject->GetComponentInParent<ObjectMerge>() == target)
        return;
    // Only circles prepared by ObjectMerge::Awake carry this component, so floor, barrels and
    // zones end here.
    if (!otherObject->GetComponent<ObjectMergeTrigger>()) return;
    ObjectMerge* partner = otherObject->GetComponentInParent<ObjectMerge>();
    if (partner && partner != target) target->MergeJellyEvent(*partner);
}
