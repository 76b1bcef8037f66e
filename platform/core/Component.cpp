/*
 * Stores the enabled flag and, when it changes on an active object, has the owner activate or
 * deactivate the component.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"

namespace platform {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; no hook is triggered from here.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled)
        owner_->ActivateComponent(this);
    else
        owner_->DeactivateComponent(this, false);
}

bool Component::isActiveAndEnabled() const { return live_; }

}  // namespace platform
