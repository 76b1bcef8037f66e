#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace platform {

float CanvasScaler::ScaleFor(Vec2 pixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (pixels.x <= 0 || pixels.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending the logarithms keeps the result symmetric: halving the width and doubling the
    // height at 0.5 gives 1, not the arithmetic mean's 1.25.
    float logW = std::log2(pixels.x / referenceResolution.x);
    float logH = std::log2(pixels.y / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

}  // namespace platform
