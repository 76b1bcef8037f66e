#pragma once
#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A sprite (or, without one, a plain rectangle of its colour) stretched over its rectangle. A
// filled image shows only the fillAmount part of it, cut horizontally, vertically or as a sweep
// about the centre.
class Image : public Graphic {
    JB_COMPONENT(Image)
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    // 1 right, 2 top, 3 left.

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;         // 0..1, Filled only
    bool fillClockwise = true;    // Radial360 only
    bool preserveAspect = false;  // fits the sprite's aspect inside the rectangle

    // Sizes the rectangle to the sprite's native size (reference pixels).
    void SetNativeSize();
    Vec2 preferredSize() const override;

    // Triangles in the rectangle's space; uv is a fraction of the sprite, origin lower-left.
    struct MeshVertex {
        Vec2 position;
        Vec2 uv;
    };
    struct Mesh {
        std::vector<MeshVertex> vertices;
        std::vector<int> indices;
    };
    Mesh BuildMesh(const Rect& rect) const;

    void Render(const GraphicContext& context) const override;
};

}  // namespace platform
