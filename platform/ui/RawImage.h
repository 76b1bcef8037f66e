#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Texture;

// A whole texture drawn over its rectangle through a texture rectangle: uvRect's x, y, width and
// height are fractions of the texture, origin lower-left. The texture repeats outside 0..1, so a
// rectangle wider than 1 tiles it and moving the rectangle scrolls the picture.
class RawImage : public Graphic {
    JB_COMPONENT(RawImage)
public:
    // Tiles drawn along each axis at most; a wider rectangle shows its first ones.
    static constexpr int kMaxTiles = 64;

    std::shared_ptr<const Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    // The texture's size in pixels.
    Vec2 preferredSize() const override;

    // One quad per repetition of the texture the rectangle shows; positions in the rectangle's
    // space, uv within the texture (origin lower-left). Empty for a rectangle without area.
    struct Quad {
        Rect position;
        Rect uv;
    };
    std::vector<Quad> BuildQuads(const Rect& rect) const;

    void Render(const GraphicContext& context) const override;
};

}  // namespace platform
