#pragma once
#include <functional>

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

    // A router above this one (the framework's, over its popups) that takes the press while the
    // predicate holds: one press does one thing.
    void SetBackKeyTakenAbove(std::function<bool()> takenAbove) {
        _backKeyTakenAbove = std::move(takenAbove);
    }

private:
    std::function<bool()> _backKeyTakenAbove;
};

}  // namespace Brimwell::Utility
