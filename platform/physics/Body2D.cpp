/*
 * Holds a body's settings and passes them on to its Box2D body while state_ is set. Setters store
 * the value first and then have the world apply it, so a setting made outside the world is kept in
 * the component. Velocity is the exception in reading: in the world, Box2D has the current value.
 */
#include "platform/physics/Body2D.h"

#include "platform/core/Assert.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

using physics_detail::WorldImpl;

// Takes the live speed through velocity(), not the stored field, which may be out of date. state_
// stays null, so the copy starts outside the world.
Body2D::Body2D(const Body2D& o)
    : Component(o),
      type_(o.type_),
      gravityScale_(o.gravityScale_),
      velocity_(o.velocity()),
      simulated_(o.simulated_),
      freezeRotation_(o.freezeRotation_),
      linearDamping_(o.linearDamping_) {}

Body2D::~Body2D() {
    if (state_) state_->world->RemoveBody(*this);
}

void Body2D::OnEnable() { WorldImpl::Of(*this).AddBody(*this); }

void Body2D::OnDisable() {
    if (!state_) return;
    // Must precede RemoveBody: afterwards the speed reached in the simulation could no longer be
    // read.
    velocity_ = velocity();
    state_->world->RemoveBody(*this);
}

void Body2D::SetBodyType(BodyType type) {
    if (type_ == type) return;
    // Checked before type_ changes, so the component and the world cannot disagree. Setting the
    // same type again is allowed even during a step.
    JB_REQUIRE(!state_ || !state_->world->stepping,
               "change body types after the physics step, not from inside it");
    type_ = type;
    if (state_) state_->world->SetBodyType(*state_, type);
}

void Body2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (state_) state_->world->ApplyBodySettings(*state_);
}

Vec2 Body2D::velocity() const {
    if (!state_) return velocity_;
    b2Vec2 v = state_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    // A static body has no speed, whatever Box2D holds it as.
    if (state_ && type_ != BodyType::Static) state_->body->SetLinearVelocity({v.x, v.y});
}

void Body2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (state_) state_->world->ApplyBodySettings(*state_);
}

void Body2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (state_) state_->world->ApplyBodySettings(*state_);
}

void Body2D::SetLinearDamping(float damping) {
    linearDamping_ = damping;
    if (state_) state_->world->ApplyBodySettings(*state_);
}

float Body2D::mass() const { return state_ ? state_->body->GetMass() : 0.f; }

}  // namespace platform
