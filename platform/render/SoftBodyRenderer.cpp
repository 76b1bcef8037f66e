/*
 * Hands the soft body's current ring, centre and sprite to a RimMesh, which is rebuilt and drawn
 * on each Render() call. Both buffers are mutable because Render() is const.
 */
#include "platform/render/SoftBodyRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/SoftBodySprite.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldRenderPass.h"

namespace platform {

void SoftBodyRenderer::OnEnable() { WorldRenderPass::Install(); }

void SoftBodyRenderer::Render(const Camera& camera) const {
    const SoftBodySprite* body = owner().GetComponent<SoftBodySprite>();
    if (!body || !body->sprite() || body->pointCount() < 3 || color.a <= 0) return;
    const Sprite& sprite = *body->sprite();
    ring_ = body->RingPoints();
    RimMesh::Shape shape;
    shape.centre = body->Centre();
    // The shape only views ring_, which must stay unchanged until Build() returns.
    shape.ring = ring_;
    shape.firstDegrees = 0;                                       // piece 0 starts on the local +x axis
    // The piece radius is a fraction of the body's: 0.2 at radius 1.5 gives 0.3 world units.
    shape.rimOffset = body->pieceRadius * body->CurrentRadius();  // out to the pieces' solid circles
    shape.rimFraction = 1;
    mesh_.Build(sprite, camera, shape, color);
    mesh_.Render(sprite);
}

}  // namespace platform
