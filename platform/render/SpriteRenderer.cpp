/*
 * Turns the owner's transform and the sprite's pivot into one rectangle in output pixels for each
 * camera that draws it. Enabling it installs the world pass, which calls Render.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw.h"
#include "platform/render/WorldRenderPass.h"

namespace platform {

void SpriteRenderer::OnEnable() { WorldRenderPass::Install(); }

void SpriteRenderer::Render(const Camera& camera) const {
    if (!sprite || color.a <= 0) return;
    const SceneObject& o = owner();
    Vec2 scale = o.lossyScale();
    // A flip and a negative scale on the same axis cancel out.
    bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
    float ppu = camera.pixelsPerUnit();
    Vec2 size = sprite->bounds();
    float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
    if (w < 0.01f || h < 0.01f) return;
    // Mirroring inside the rectangle moves the pivot to the other side.
    Vec2 pivot = sprite->pivot();
    if (mirrorX) pivot.x = 1 - pivot.x;
    if (mirrorY) pivot.y = 1 - pivot.y;
    Vec2 at = camera.WorldToOutputPixel(o.position().xy());
    // The pivot counts from the bottom, output pixels from the top: pivot y 0.25 in a 40 pixel
    // height lies 30 down.
    Vec2 centre{pivot.x * w, (1 - pivot.y) * h};
    Draw::SpriteImage(*sprite, {at.x - centre.x, at.y - centre.y, w, h}, color, o.rotation(), centre, mirrorX,
                      mirrorY);
}

}  // namespace platform
