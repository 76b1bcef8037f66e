#pragma once
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Draw.h"

namespace platform {

class Camera;
class Sprite;

// A sprite drawn as a triangle fan whose rim follows a ring of points: the outline of a soft
// body. Ring point i keeps the texel it had at rest, on the circle of `rimFraction` of the
// sprite's half-size at angle firstDegrees + i * 360 / N (counterclockwise) about its centre,
// so the picture stretches, squashes and turns with the ring. Between ring points the rim follows a
// Catmull-Rom curve, so that the outline has at least `rimPoints` points and a ring of a few bodies still
// looks round. The part of the
// picture inside the sprite's opaque radius is drawn without blending, which the software
// renderer does several times faster.
class RimMesh {
public:
    struct Shape {
        Vec2 centre;                 // world
        std::span<const Vec2> ring;  // world, counterclockwise
        float firstDegrees = 0;      // rest angle of ring[0], in the sprite's frame
        float rimOffset = 0;         // world units the outline lies outside the ring points
        float rimFraction = 1;       // where the outline lies on the sprite (1: its edge circle)
    };

    // Fills the mesh in the camera's output pixels; empty when the ring has fewer than 3 points.
    void Build(const Sprite& sprite, const Camera& camera, const Shape& shape, Color color,
               int rimPoints = 20);
    void Render(const Sprite& sprite) const;

    const std::vector<Draw::Vertex>& vertices() const { return vertices_; }

private:
    std::vector<Draw::Vertex> vertices_;
    std::vector<int> opaqueIndices_, blendedIndices_;
    std::vector<Vec2> outline_;
};

}  // namespace platform
