#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Canvas;

// Where an interface element sits: a rectangle in its parent's rectangle, in canvas units (one
// unit is one reference pixel of the canvas scaler). The anchors are fractions of the parent's
// rectangle; the pivot is a fraction of this one. The anchored position is the pivot's offset
// from the anchor point and is the object's local position, so animations and tweens of the
// local position move the element. The object's local scale and z rotation apply about the pivot.
//
// A root canvas's object drives its own rectangle (the whole canvas); a child without a
// RectTransform passes its parent's rectangle on, with its own local transform applied.
class RectTransform : public Component {
    JB_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};  // size minus the anchors' span

    // A child object of parent with a RectTransform (anchored at the centre, 100 x 100).
    static RectTransform* Create(SceneObject* parent, std::string name);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Corner offsets from the anchor rectangle (lower-left and upper-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Fills the parent: anchors 0..1 with the given inset on every side.
    void Stretch(float inset = 0);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    // Sets the size delta so that the rectangle has this size under the current anchors.
    void SetSize(Vec2 size);
    void SetSize(int axis, float size);

    // The rectangle about the pivot (x, y is its lower-left corner), in canvas units.
    Rect rect() const;
    Vec2 size() const { return {rect().width, rect().height}; }
    // From this rectangle's space (origin at the pivot) to the root canvas (origin lower-left).
    Affine2 localToCanvas() const;
    // Axis-aligned bounds in canvas units and in screen pixels (origin bottom-left).
    Rect canvasRect() const;
    Rect screenRect() const;
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // The root canvas above (or on) this object; nullptr outside every canvas.
    Canvas* canvas() const;
};

}  // namespace platform
