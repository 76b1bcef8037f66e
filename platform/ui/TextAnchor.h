#pragma once

namespace platform {

// Where content sits in a rectangle (text alignment, a layout group's child alignment).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Fraction of the free space left of the content (0, 0.5, 1) and below it (1 upper, 0 lower).
inline float AnchorFractionX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) / 2.f; }
inline float AnchorFractionY(TextAnchor a) { return 1.f - static_cast<float>(static_cast<int>(a) / 3) / 2.f; }

}  // namespace platform
