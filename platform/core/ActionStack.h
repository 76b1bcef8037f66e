#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

// An ordered set of callbacks, the last one on top, compared by identity (target and method).
// A null entry is an empty callback or one whose engine target is gone; none is ever pushed.
class ActionStack {
public:
    static bool IsNull(const Action& a) { return !a || a.expired(); }

    // Pushes a callback; one already there moves to the top. Null is ignored.
    void Push(const Action& a) {
        if (IsNull(a)) return;
        std::erase(items_, a);
        items_.push_back(a);
    }
    // Removes a callback wherever it stands; null or unknown changes nothing.
    void Remove(const Action& a) {
        if (IsNull(a)) return;
        auto it = std::find(items_.begin(), items_.end(), a);
        if (it != items_.end()) items_.erase(it);
    }
    void Clear() { items_.clear(); }
    void PopTop() { items_.pop_back(); }

    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    const Action& top() const { return items_.back(); }
    const std::vector<Action>& items() const { return items_; }

private:
    std::vector<Action> items_;
};

// The registration side of a back-key router (the game's and the framework's share it): a stack
// of callbacks, the last registered on top. The router decides what a press does with it.
class BackKeyCallbacks {
public:
    // Pushes the callback; one already registered moves to the top. A null callback is ignored.
    void RegistKeyBackClickedEvent(const Action& action) { _onKeyBackClickActions.Push(action); }
    // Removes the callback wherever it stands; a null or unknown one changes nothing.
    void UnRegistKeyBackClickedEvent(const Action& action) { _onKeyBackClickActions.Remove(action); }
    void ClearRegistKeyBackClickedEvent() { _onKeyBackClickActions.Clear(); }

    const ActionStack& onKeyBackClickActions() const { return _onKeyBackClickActions; }

protected:
    ActionStack _onKeyBackClickActions;
};

}  // namespace platform
