#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UIGeometry.h"

namespace platform {

class RectTransform;

// What the interface pass hands a graphic: its geometry, the map from its rectangle's space to
// output pixels (origin top-left), the canvas's pixels per unit and the canvas groups' alpha.
struct GraphicContext {
    UIGeometry geometry;
    Affine2 toOutput;
    float pixelsPerUnit = 1;
    float alpha = 1;
};

// Base of everything an interface tree draws (Image, Text). Graphics are drawn in hierarchy
// order, parents first; a raycast target is what pointer touches hit.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // A selectable's state tint (pressed, disabled), multiplying the colour; white when none.
    void SetStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }
    // Colour as drawn under the given canvas group alpha.
    Color DrawColor(float groupAlpha) const;

    // Natural size in canvas units (a sprite's native size, a text's extent); zero when none.
    virtual Vec2 preferredSize() const { return {}; }
    // Called by the interface pass while a display is open.
    virtual void Render(const GraphicContext& context) const = 0;

private:
    Color stateTint_ = Color::white();
};

}  // namespace platform
