/*
 * Works out the group effect on an object by gathering enabled groups up to the root, then folding
 * them from the root down through Combine.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

CanvasGroup::Effect CanvasGroup::Combine(const Effect& inherited) const {
    // With alpha 0.5 under an inherited 0.5 the result is 0.25; with ignoreParentGroups it is 0.5.
    Effect base = ignoreParentGroups ? Effect{} : inherited;
    return {base.alpha * alpha, base.interactable && interactable, base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject& object) {
    // Collected bottom-up, applied top-down so that ignoreParentGroups cuts off what is above.
    std::vector<const CanvasGroup*> groups;
    for (const SceneObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->enabled()) groups.push_back(g);
    Effect e;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) e = (*it)->Combine(e);
    return e;
}

}  // namespace platform
