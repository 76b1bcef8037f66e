#pragma once
#include "platform/core/Component.h"

namespace platform {

class SceneObject;

// Applies to the object and everything below it: alpha multiplies every graphic, interactable
// false disables every selectable, blocksRaycasts false lets touches through to what is below.
// Groups nest (their effects combine) unless ignoreParentGroups is set.
class CanvasGroup : public Component {
    JB_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on an object and its ancestors.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const SceneObject& object);
    // This group combined into the effect inherited from above.
    Effect Combine(const Effect& inherited) const;
};

}  // namespace platform
