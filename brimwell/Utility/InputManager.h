#pragma once
#include "brimwell/Utility/Singleton.h"
#include "platform/core/ActionStack.h"

namespace Brimwell::Utility {

// The game's back-key router: a stack of callbacks, the last registered on top. Each frame the
// back key (Escape) went down, the top callback runs, and only that one. A null top (an empty
// callback, or one bound to a component that has since been destroyed) runs nothing and stays.
class InputManager : public Singleton<InputManager> {
    JB_COMPONENT(InputManager)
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

}  // namespace Brimwell::Utility
