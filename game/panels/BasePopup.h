#pragma once
#include "platform/core/Behaviour.h"

// Base of every panel of the play scene.
class BasePopup : public platform::Behaviour {
public:
    // After AllHide set the panel inactive.
    virtual void OnHide() {}
    // A closing button: the button cue, then the panel goes inactive.
    virtual void OnClose();
};
