#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {

class Toggle;

// Keeps at most one of its toggles on, and exactly one unless allowSwitchOff: turning one on
// turns the others off, and the last one on cannot be clicked off. When it starts with none on
// it turns the first on (with several on, it keeps the first).
class ToggleGroup : public Behaviour {
    JB_COMPONENT(ToggleGroup)
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : Behaviour(o), allowSwitchOff(o.allowSwitchOff) {}

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones that are on
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();

    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* on, bool notify);
    std::vector<Toggle*> Members() const;

    std::vector<Ref<Toggle>> toggles_;  // enabled members, in the order they joined
};

}  // namespace platform
