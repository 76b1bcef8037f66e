/*
 * Turns a world position into a canvas point by way of the camera's viewport.
 */
#include "framework/util/HCUIUtility.h"

#include "platform/core/Assert.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace HALCY::Common {

void HCUIUtility::SetWorldToCanvasPoint(const platform::Camera* cam,
                                        const platform::RectTransform* canvasRect,
                                        platform::Vec3 worldPosition, platform::Vec2& canvasPosition) {
    canvasPosition = {};
    JB_REQUIRE(cam && canvasRect, "pass the camera that shows the point and the canvas's rectangle");
    // Only x and y are passed on, so the point's depth has no effect.
    const platform::Vec2 viewport = cam->WorldToViewportPoint({worldPosition.x, worldPosition.y});
    const platform::Vec2 size = canvasRect->size();
    // Viewport (0.75, 0.5) on an 800 x 600 canvas gives (600 - 400, 300 - 300) = (200, 0).
    canvasPosition = {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2};
}

}  // namespace HALCY::Common
