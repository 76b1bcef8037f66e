#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/RimMesh.h"

namespace platform {

// Draws the SoftBodySprite on its object: the body's sprite as a mesh whose edge circle runs
// along the outer edge of the ring pieces' solid circles (where the jelly touches others), each
// piece keeping the part of the picture it had at rest. The mesh is remade every frame from the
// ring and the body's current sprite, so SetSprite shows at once.
class SoftBodyRenderer : public Component, public Renderer {
    JB_COMPONENT(SoftBodyRenderer)
public:
    Color color = Color::white();
    SoftBodyRenderer() = default;
    SoftBodyRenderer(const SoftBodyRenderer& o) : Component(o), Renderer(o), color(o.color) {}

    void OnEnable() override;
    void Render(const Camera& camera) const override;

private:
    mutable std::vector<Vec2> ring_;
    mutable RimMesh mesh_;
};

}  // namespace platform
