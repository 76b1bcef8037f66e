#include "framework/HCInputManager.h"

#include "platform/input/Input.h"

namespace HALCY::Common {

void HCInputManager::Update() {
    if (!platform::Input::GetKeyDown(platform::KeyCode::Escape)) return;
    while (!_onKeyBackClickActions.empty()) {
        // A copy: the callback may change the stack while it runs.
        platform::Action top = _onKeyBackClickActions.top();
        if (platform::ActionStack::IsNull(top)) {
            _onKeyBackClickActions.PopTop();
            continue;
        }
        top();
        return;
    }
}

}  // namespace HALCY::Common
