#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

namespace physics_detail {
struct BodyState;
struct WorldImpl;
}  // namespace physics_detail

enum class BodyType { Dynamic, Kinematic, Static };

// A rigid body of the scene's PhysicsWorld, created when the component is enabled in a loaded scene
// and destroyed when it is disabled. Colliders on this object and on descendants without a nearer
// body attach to it. Settings may change at any time outside the physics step; they reach the
// simulation at once. Units: world units, seconds, degrees.
//
// The transform and the body stay in step: after every step the object's pose is written from the
// body. Before a step, a kinematic or static body, or one not stepped yet, follows its transform; a
// dynamic body is teleported (with the dynamic bodies below it) when code changes its local position
// or rotation, but not when a parent's scale changes.
class Body2D final : public Component {
    JB_COMPONENT(Body2D)
public:
    Body2D() = default;
    explicit Body2D(BodyType type) : type_(type) {}
    Body2D(const Body2D& o);  // copies the settings, never the simulation object
    ~Body2D() override;

    BodyType bodyType() const { return type_; }
    // Contacts are kept consistent: a pair of colliders that still overlaps after a type change
    // reports neither an exit nor a new enter.
    void SetBodyType(BodyType type);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);

    // A body that is not simulated neither moves nor touches anything; its pairs end.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);

    // Total mass of the attached colliders (their density times area); 0 when not in the world.
    float mass() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::WorldImpl;
    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    Vec2 velocity_;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    float linearDamping_ = 0;
    physics_detail::BodyState* state_ = nullptr;  // set while in the world
};

}  // namespace platform
