#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class ObjectMerge;

// On each of a jelly's circle colliders: forwards a touching jelly piece to the owning jelly.
class ObjectMergeTrigger : public platform::Behaviour {
    JB_COMPONENT(ObjectMergeTrigger)
public:
    platform::Ref<ObjectMerge> targetObjectMerge;
    void SetTargetObjectMerge(ObjectMerge* target);
    void OnTriggerEnter(platform::Collider& other) override;
};
