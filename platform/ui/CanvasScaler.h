#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// Sets its canvas's scale: a constant factor, or one that follows the screen so that the
// reference resolution fits, weighing width against height by matchWidthOrHeight (0 = match the
// width, 1 = match the height, geometric blend between).
class CanvasScaler : public Component {
    JB_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{750, 1334};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize only

    // Pixels per canvas unit for an area of this many pixels.
    float ScaleFor(Vec2 pixels) const;
};

}  // namespace platform
