/*
 * Computes each curve directly from the progress, without any state.
 */
#include "platform/anim/Ease.h"

namespace platform {

float Evaluate(Ease ease, float t) {
    // Progress outside the range gives exactly 0 or 1, free of rounding.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The halves meet at t = 0.5, where both formulas give 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1;
            // Overshoots before settling: t = 0.5 gives about 1.09, so callers must accept results
            // above 1.
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

}  // namespace platform
