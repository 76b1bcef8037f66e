/*
 * Finds a graphic's rectangle on its own object and works out its drawn colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return owner().GetComponent<RectTransform>(); }

// Alpha 0.8, tint alpha 0.5 and group alpha 0.5 draw at 0.2.
Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a * groupAlpha};
}

}  // namespace platform
