/*
 * Keeps a spring's settings in the component and registers it with the physics world while
 * enabled; setters store values and mark any live state dirty.
 */
#include "platform/physics/SpringJoint2D.h"

#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

using physics_detail::WorldImpl;

// state_ is left out, so it starts null and the copy joins the world only through its own
// OnEnable.
SpringJoint2D::SpringJoint2D(const SpringJoint2D& o)
    : Component(o),
      connectedBody(o.connectedBody),
      distance_(o.distance_),
      minDistance_(o.minDistance_),
      maxDistance_(o.maxDistance_),
      frequency_(o.frequency_),
      dampingRatio_(o.dampingRatio_) {}

SpringJoint2D::~SpringJoint2D() {
    if (state_) state_->world->RemoveJoint(*this);
}

void SpringJoint2D::OnEnable() { WorldImpl::Of(*this).AddJoint(*this); }

void SpringJoint2D::OnDisable() {
    if (state_) state_->world->RemoveJoint(*this);
}

// Omitted limits are cleared, not kept: SetDistance(3) sets both to 0, meaning none.
void SpringJoint2D::SetDistance(float rest, float min, float max) {
    distance_ = rest;
    minDistance_ = min;
    maxDistance_ = max;
    if (state_) state_->MarkDirty();
}

void SpringJoint2D::SetSpring(float frequency, float dampingRatio) {
    frequency_ = frequency;
    dampingRatio_ = dampingRatio;
    if (state_) state_->MarkDirty();
}

// Being registered is not enough: state_ can exist while its a is null.
bool SpringJoint2D::isConnected() const { return state_ && state_->a; }

}  // namespace platform
