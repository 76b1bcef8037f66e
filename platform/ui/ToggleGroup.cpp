/*
 * Holds the registered toggles and turns the others off when one comes on. Toggle calls Register,
 * Unregister and NotifyToggleOn; Start settles the initial state through EnsureValidState. Loops
 * run over the list Members copies out, so a listener that changes registration does not disturb
 * the iteration.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace platform {

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end())
        toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also drops references that have gone empty.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : Members()) {
        if (t == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        // Raised before the newly lit toggle's own event: switching from A to B, A hears false,
        // then B hears true.
        if (notify) t->onValueChanged(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Set refuses to turn off the last toggle unless this is true.
    allowSwitchOff = true;
    for (Toggle* t : Members()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        std::vector<Toggle*> all = Members();
        if (!allowSwitchOff && !all.empty()) all.front()->SetIsOn(true);
        return;
    }
    NotifyToggleOn(on.front(), true);
}

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace platform
