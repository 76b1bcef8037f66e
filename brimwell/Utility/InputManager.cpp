#include "brimwell/Utility/InputManager.h"

#include "platform/input/Input.h"

namespace Brimwell::Utility {

void InputManager::Update() {
    if (!platform::Input::GetKeyDown(platform::KeyCode::Escape) || _onKeyBackClickActions.empty()) return;
    if (_backKeyTakenAbove && _backKeyTakenAbove()) return;
    // A copy: the callback may change the stack while it runs.
    platform::Action top = _onKeyBackClickActions.top();
    if (!platform::ActionStack::IsNull(top)) top();
}

}  // namespace Brimwell::Utility
