#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class ObjectMerge;

// On a jelly's bubble: a twin that touches it is consumed and frees the bubbled jelly.
class BubbleTrigger : public platform::Behaviour {
    JB_COMPONENT(BubbleTrigger)
public:
    platform::Ref<ObjectMerge> originJellyData;
    void OnTriggerEnter(platform::Collider& other) override;
};
