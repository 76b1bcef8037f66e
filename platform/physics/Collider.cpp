/*
 * Keeps a shape's settings and forwards changes to the physics world while the collider is in it.
 * state_ is the switch: when null, a setter only stores its value for a later OnEnable; when set,
 * the world is told as well. The value is stored first because the world receives only the state
 * and has to read the setting back from the component.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

using physics_detail::WorldImpl;

// state_ is left out on purpose and stays null: the copy joins the world through its own OnEnable,
// and sharing the state would let two colliders remove the same entry.
Collider::Collider(const Collider& o)
    : Component(o),
      isTrigger_(o.isTrigger_),
      offset_(o.offset_),
      density_(o.density_),
      friction_(o.friction_),
      groupIndex_(o.groupIndex_),
      category_(o.category_),
      mask_(o.mask_) {}

Collider::~Collider() {
    // Only a component destroyed outside the runtime gets here; it leaves without telling anyone.
    if (state_) state_->world->RemoveCollider(*this, false);
}

void Collider::OnEnable() { WorldImpl::Of(*this).AddCollider(*this); }

void Collider::OnDisable() {
    if (state_) state_->world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    // Returning early on an unchanged flag spares a live collider the fixture rebuild below.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (state_) state_->world->RebuildFixture(*state_);
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    RefreshShape();
}

void Collider::SetDensity(float density) {
    density_ = density;
    if (state_) state_->world->ApplyFixtureSettings(*state_);
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (state_) state_->world->ApplyFixtureSettings(*state_);
}

void Collider::SetGroupIndex(int group) {
    groupIndex_ = group;
    if (state_) state_->world->ApplyFixtureSettings(*state_);
}

void Collider::SetCollisionFilter(uint16_t category, uint16_t mask) {
    category_ = category;
    mask_ = mask;
    if (state_) state_->world->ApplyFixtureSettings(*state_);
}

void Collider::RefreshShape() {
    if (state_) state_->world->RefreshGeometry(*state_);
}

Rect Collider::bounds() const {
    // A collider in the world but without a fixture also takes the transform path below.
    if (state_ && state_->fixture) return state_->world->Bounds(*state_);
    // Not simulated: the shape where its transform puts it.
    physics_detail::ShapeBuilder shape;
    BuildShape(shape);
    const SceneObject& o = *gameObject();
    Affine2 m = o.localToWorld();
    Vec2 c = m.Apply(shape.centre);
    Vec2 half;
    // A circle stays round under uneven scale, so the larger axis decides: radius 0.5 at scale (2,
    // -3) gives r = 1.5.
    if (shape.kind == physics_detail::ShapeBuilder::Kind::Circle) {
        Vec2 s = m.Scale();
        float r = shape.radius * std::max(std::fabs(s.x), std::fabs(s.y));
        half = {r, r};
    } else {
        // The half axes are turned separately and their absolute parts added, which bounds the
        // turned box. Half size (2, 1) at 90 degrees gives ex (0, 2) and ey (-1, 0), so half
        // becomes (1, 2).
        Vec2 ex = m.ApplyVector({shape.halfSize.x, 0}), ey = m.ApplyVector({0, shape.halfSize.y});
        half = {std::fabs(ex.x) + std::fabs(ey.x), std::fabs(ex.y) + std::fabs(ey.y)};
    }
    return {c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y};
}

Body2D* Collider::attachedBody() const { return state_ && state_->body ? state_->body->component : nullptr; }

const std::string& Collider::tag() const { return gameObject()->tag; }

bool Collider::CompareTag(std::string_view t) const { return gameObject()->CompareTag(t); }

}  // namespace platform
