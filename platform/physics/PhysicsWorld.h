#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace platform {

class Collider;
namespace physics_detail {
struct WorldImpl;
}

using ColliderFilter = std::function<bool(const Collider&)>;

struct CastHit {
    Collider* collider = nullptr;
    float distance = 0;  // travelled by the centre until touching (to 0.01 units); 0 when it starts inside
    Vec2 point;          // contact point, world
    Vec2 normal;         // surface normal at the point, towards the cast circle
};

// The 2D simulation of one scene (scene.System<PhysicsWorld>()), stepped at the fixed rate by the
// frame loop. A step: bodies follow the transforms that code moved, one simulation step, transforms
// follow the bodies, then trigger events are delivered. Callbacks run after the step, so whatever
// they change (types, shapes, bodies, transforms) is applied at once and counts from the next step.
// Bodies never sleep, so a resting pile keeps reporting. Speed is capped at 2 units per step.
// Objects stay in the world of the scene they were enabled in, and a collider keeps the body it
// attached to until it or that body is re-enabled.
class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);  // world units per second squared; (0, -9.81) by default

    int velocityIterations = 8;
    // A third pass changes no ring's shape in a settled pile and costs about 6 % of its step.
    int positionIterations = 2;

    void FixedStep(float dt) override;

    // Colliders overlapping the circle, in the order they joined the world.
    std::vector<Collider*> OverlapCircle(Vec2 centre, float radius, const ColliderFilter& filter = {}) const;
    // Colliders met by a circle swept from origin along direction over distance (0: an overlap
    // test), nearest first.
    std::vector<CastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    const ColliderFilter& filter = {}) const;

    // A fresh negative collision group, for shapes that must never touch each other.
    int NewGroupIndex();

    // Number of trigger pairs currently overlapping (as delivered).
    size_t triggerPairCount() const;

    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace platform
