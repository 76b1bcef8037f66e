#pragma once
#include "platform/core/Math.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace HALCY::Common {

class HCUIUtility {
public:
    // The canvas point over a world point: where it falls in cam's viewport, scaled to the canvas
    // rectangle's size, with the canvas centre at (0, 0). Without a camera or a rectangle it is
    // (0, 0) and the miss is logged.
    static void SetWorldToCanvasPoint(const platform::Camera* cam, const platform::RectTransform* canvasRect,
                                      platform::Vec3 worldPosition, platform::Vec2& canvasPosition);
};

}  // namespace HALCY::Common
