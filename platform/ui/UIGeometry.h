#pragma once
#include "platform/core/Math.h"

namespace platform {

class Canvas;
class SceneObject;

// An element's rectangle about its pivot and the transform from that space to its root canvas
// (canvas units, origin lower-left). Computed top-down each time it is asked for.
struct UIGeometry {
    Affine2 toCanvas;
    Rect rect;

    // Axis-aligned bounds of the rectangle in canvas units.
    Rect Bounds() const;

    static UIGeometry OfRoot(const Canvas& root);
    // A child's geometry from its parent's.
    static UIGeometry OfChild(const UIGeometry& parent, const SceneObject& child);
    // Walks up to the root canvas; an object outside every canvas gets an empty rectangle.
    static UIGeometry Of(const SceneObject& object);
};

}  // namespace platform
