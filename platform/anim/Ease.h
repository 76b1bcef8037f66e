#pragma once

namespace platform {

// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

float Evaluate(Ease ease, float t);

}  // namespace platform
