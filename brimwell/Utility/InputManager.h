#pragma once
#include "brimwell/Utility/Singleton.h"
#include "platform/core/ActionStack.h"

namespace Brimwell::Utility {

// The game's back-key router. Each frame the back key (Escape) went down, the top callback runs,
// and only that one. A null top (an empty callback, or one bound to a component that has since
// been destroyed) runs nothing and stays.
class InputManager : public Singleton<InputManager>, public platform::BackKeyCallbacks {
    JB_COMPONENT(InputManager)
public:
    void Update() override;
};

}  // namespace Brimwell::Utility
