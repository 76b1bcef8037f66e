/*
 * Stores an on/off value, shows the check mark to match, and keeps the toggle registered with its
 * group only while enabled. A real change in Set stores the value, updates the graphic, lets the
 * group switch the others off, and raises onValueChanged last. The group switches members off by
 * writing isOn_ directly, so those changes do not pass through Set.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_.get() == g) return;
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = g;
    // A disabled toggle only remembers its group; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.get()) g->Register(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // The last one on in a group that needs one stays on.
    if (!on && grouped && !g->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : g->Members()) othersOn = othersOn || (t != this && t->isOn_);
        if (!othersOn) return;
    }
    // Stored before the group is told, so listeners of the toggles it turns off already see this
    // one on.
    isOn_ = on;
    ShowGraphic();
    if (on && grouped) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace platform
