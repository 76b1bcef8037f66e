#pragma once
#include <cstdint>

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

    // Whether a back-key press belongs to this router: it has a live callback, or it handled the
    // press of this frame. The game's own router stands back while it does.
    bool TakesBackKey() const;

private:
    uint64_t handledFrame_ = 0;
};

}  // namespace HALCY::Common
