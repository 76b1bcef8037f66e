/*
 * Applies the object's preferred size to its RectTransform on each axis set to PreferredSize; both
 * values are measured before either axis is changed.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void ContentSizeFitter::Fit() {
    auto* rt = owner().GetComponent<RectTransform>();
    if (!rt) return;
    Vec2 pref = LayoutRebuilder::PreferredSize(owner());
    if (horizontalFit == FitMode::PreferredSize) rt->SetSize(0, pref.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSize(1, pref.y);
}

}  // namespace platform
