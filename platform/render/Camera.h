#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// Orthographic camera looking down the z axis from its object's position (rotation is not
// used). Screen points are output pixels with the origin bottom-left (as Input gives them).
//
// The viewport is `rect` (fractions of the screen); with keepReferenceAspect it is narrowed to
// the largest centred area of the reference aspect (750 x 1334), letterboxing the design.
class Camera : public Component {
    JB_COMPONENT(Camera)
public:
    static constexpr float kReferenceWidth = 750.f;
    static constexpr float kReferenceHeight = 1334.f;
    static constexpr float kReferencePixelsPerUnit = 75.f;

    float orthographicSize = kReferenceHeight / kReferencePixelsPerUnit / 2;  // half-height, world units
    Rect rect{0, 0, 1, 1};                                                    // fractions, origin bottom-left
    bool keepReferenceAspect = true;
    Vec2 referenceSize{kReferenceWidth, kReferenceHeight};
    float depth = 0;             // cameras draw in increasing depth
    uint32_t cullingMask = ~0u;  // bit per object layer

    // The enabled camera tagged "MainCamera", else the first enabled one; nullptr when none.
    static Camera* main();
    // Enabled cameras, by depth then by when they were enabled.
    static std::vector<Camera*> allCameras();

    // Viewport in output pixels, origin bottom-left.
    Rect pixelRect() const;
    float aspect() const;
    float pixelsPerUnit() const;  // output pixels per world unit
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // Where a world point falls in the viewport: 0 to 1 across it on each axis, origin bottom-left.
    Vec2 WorldToViewportPoint(Vec2 world) const;
    // Output pixel with the origin top-left, as drawing wants it.
    Vec2 WorldToOutputPixel(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
