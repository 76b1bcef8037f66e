#pragma once
#include "framework/HCSingleton.h"
#include "platform/core/ActionStack.h"

namespace HALCY::Common {

// The framework's back-key router. Each frame the back key (Escape) went down, the topmost
// non-null callback runs; null entries above it (an empty callback, or one bound to a component
// that has since been destroyed) are dropped on the way. A callback with an empty body on top
// swallows the key.
class HCInputManager : public HCSingleton<HCInputManager>, public platform::BackKeyCallbacks {
    JB_COMPONENT(HCInputManager)
public:
    void Update() override;
};

}  // namespace HALCY::Common
