/*
 * Supplies a circle to the collider base: radius and offset go out in local units, unscaled. A new
 * radius is stored before the refresh, so a rebuild reads the current value.
 */
#include "platform/physics/CircleCollider.h"

#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

CircleCollider::CircleCollider(float radius, bool trigger) : radius_(radius) {
    if (trigger) SetTrigger(true);
}

void CircleCollider::SetRadius(float radius) {
    radius_ = radius;
    RefreshShape();
}

void CircleCollider::BuildShape(physics_detail::ShapeBuilder& out) const {
    out.kind = physics_detail::ShapeBuilder::Kind::Circle;
    out.centre = offset();
    out.radius = radius_;
}

}  // namespace platform
