#pragma once
#include "framework/HCSingleton.h"
#include "platform/core/ActionStack.h"

namespace HALCY::Common {

// The framework's back-key router: a stack of callbacks, the last registered on top. Each frame
// the back key (Escape) went down, the topmost non-null callback runs; null entries above it (an
// empty callback, or one bound to a component that has since been destroyed) are dropped on the
// way. A callback with an empty body on top swallows the key.
class HCInputManager : public HCSingleton<HCInputManager> {
    JB_COMPONENT(HCInputManager)
public:
    // Pushes the callback; one already registered moves to the top. A null callback is ignored.
    void RegistKeyBackClickedEvent(const platform::Action& action) { _onKeyBackClickActions.Push(action); }
    // Removes the callback wherever it stands; a null or unknown one changes nothing.
    void UnRegistKeyBackClickedEvent(const platform::Action& action) {
        _onKeyBackClickActions.Remove(action);
    }
    void ClearRegistKeyBackClickedEvent() { _onKeyBackClickActions.Clear(); }

    void Update() override;

    const platform::ActionStack& onKeyBackClickActions() const { return _onKeyBackClickActions; }

private:
    platform::ActionStack _onKeyBackClickActions;
};

}  // namespace HALCY::Common
