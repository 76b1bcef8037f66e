/*
 * Describes a rectangle to the physics code as a centre and half extents, and refreshes the shape
 * when the size changes.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

BoxCollider::BoxCollider(Vec2 size, bool trigger) : size_(size) {
    if (trigger) SetTrigger(true);
}

void BoxCollider::SetSize(Vec2 size) {
    size_ = size;
    RefreshShape();
}

void BoxCollider::BuildShape(physics_detail::ShapeBuilder& out) const {
    out.kind = physics_detail::ShapeBuilder::Kind::Box;
    out.centre = offset();
    // A size of {4, 2} becomes {2, 1}.
    out.halfSize = size_ * 0.5f;
}

}  // namespace platform
