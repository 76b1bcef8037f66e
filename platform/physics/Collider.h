#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Body2D;
namespace physics_detail {
struct ColliderState;
struct ShapeBuilder;
struct WorldImpl;
}  // namespace physics_detail

// A shape of the scene's PhysicsWorld. It attaches to the nearest enabled Body2D on its object or an
// ancestor; without one it is a static shape placed by its object's transform. Sizes are in the
// object's local units and follow its scale.
//
// Triggers: when two shapes start or stop overlapping and at least one of them is a trigger,
// OnTriggerEnter/OnTriggerExit(other) reach the enabled behaviours of each collider's object and of
// its body's object when that is another object. Events found by a step are delivered after it,
// exits first, then enters, each in the order the colliders joined the world. Disabling or
// destroying a collider, or deactivating its object, delivers its exits at once, while it exists.
// Two shapes that are both static or kinematic never start touching.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    float density() const { return density_; }
    void SetDensity(float density);
    float friction() const { return friction_; }
    void SetFriction(float friction);

    // Shapes with the same negative group never touch each other (the pieces of one soft body).
    int groupIndex() const { return groupIndex_; }
    void SetGroupIndex(int group);
    // Outside a shared group, two shapes meet when each one's category is in the other's mask
    // (SoftBodySprite::kSolidCategory marks the soft bodies' solid shapes).
    uint16_t category() const { return category_; }
    uint16_t mask() const { return mask_; }
    void SetCollisionFilter(uint16_t category, uint16_t mask);

    // World-space bounding box of the shape as simulated (or as placed when not in the world).
    Rect bounds() const;
    // The body this collider is attached to; nullptr when static on its own or not in the world.
    Body2D* attachedBody() const;

    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Describes the shape in the frame of the body it is attached to.
    virtual void BuildShape(physics_detail::ShapeBuilder& out) const = 0;
    // Rebuilds the shape after a size change.
    void RefreshShape();

private:
    friend struct physics_detail::WorldImpl;
    bool isTrigger_ = false;
    Vec2 offset_;
    float density_ = 1;
    float friction_ = 0.4f;
    int groupIndex_ = 0;
    uint16_t category_ = 0x0001, mask_ = 0xFFFF;
    physics_detail::ColliderState* state_ = nullptr;  // set while in the world
};

}  // namespace platform
