/*
 * Sends an Escape press to the topmost live callback on the stack, and tells other routers whether
 * the press is already taken.
 */
#include "framework/HCInputManager.h"

#include <algorithm>

#include "platform/core/Time.h"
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
        // Recorded before the callback runs: the callback may remove the last live entry, and
        // TakesBackKey must still claim this frame's press.
        handledFrame_ = platform::Time::frameCount();
        top();
        return;
    }
}

bool HCInputManager::TakesBackKey() const {
    // Zero means that no press has been handled yet, so it must not match frame 0.
    if (handledFrame_ != 0 && handledFrame_ == platform::Time::frameCount()) return true;
    const auto& items = _onKeyBackClickActions.items();
    return std::any_of(items.begin(), items.end(),
                       [](const platform::Action& a) { return !platform::ActionStack::IsNull(a); });
}

}  // namespace HALCY::Common
