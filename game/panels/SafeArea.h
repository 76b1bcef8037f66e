#pragma once
#include "platform/core/Component.h"

// Sets its rectangle's anchors to the screen's safe area when created; a safe area without a
// size leaves them as they are.
class SafeArea : public platform::Component {
    JB_COMPONENT(SafeArea)
public:
    void Awake() override;
};
