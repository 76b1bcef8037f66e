#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

// A rectangle of a texture with a pivot and a scale to world units. Immutable; shared. Making one
// reads no pixels, so a sprite of a file not yet decoded stays that way until it is drawn.
//
// Art is authored at 2 image pixels per reference pixel and one world unit is 75 reference
// pixels, so the default is 150 image pixels per world unit.
class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 150.f;
    static constexpr float kReferencePixelsPerUnit = 75.f;

    // rect: texture pixels, origin top-left. pivot: fraction of the rect, origin bottom-left.
    Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});

    // The whole image at a resource path ("sprites/jelly_01" -> <assets>/sprites/jelly_01.png),
    // loaded once and shared; nullptr with a logged warning when there is no such image.
    static std::shared_ptr<const Sprite> Load(const std::string& resourcePath);
    static void ClearCache();

    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }

    // Radius about the rect's centre, as a fraction of its half-size (per axis), inside which
    // every pixel is opaque; 0 when the centre is not. Measured (and the texture decoded) on the
    // first call.
    float opaqueRadius() const;

    // Size in world units.
    Vec2 bounds() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Size in reference pixels (what an interface image of native size measures).
    Vec2 nativeSize() const {
        float s = kReferencePixelsPerUnit / pixelsPerUnit_;
        return {rect_.width * s, rect_.height * s};
    }

private:
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    std::string name_;
    mutable float opaqueRadius_ = -1;  // -1: not measured yet
};

}  // namespace platform
