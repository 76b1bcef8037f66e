#include "bench/physics/RawWorld.h"

#include <unordered_map>
#include <vector>

#include "platform/physics/internal/PhysicsInternal.h"

namespace {
// Box2D lists the newest first; creating in reverse keeps the copy's lists (and so the solver's
// order) the same as the source's.
template <class T, class Next>
std::vector<T*> Reversed(T* first, Next next) {
    std::vector<T*> out;
    for (T* x = first; x; x = next(x)) out.push_back(x);
    return {out.rbegin(), out.rend()};
}
}  // namespace

std::unique_ptr<b2World> CloneWorld(platform::physics_detail::WorldImpl& impl) {
    b2World& source = impl.world;
    auto out = std::make_unique<b2World>(source.GetGravity());
    out->SetAllowSleeping(source.GetAllowSleeping());
    // The engine world has no continuous collision (its solver integrates on its own).
    out->SetContinuousPhysics(false);
    std::unordered_map<b2Body*, b2Body*> map;
    for (b2Body* b : Reversed(source.GetBodyList(), [](b2Body* x) { return x->GetNext(); })) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        // The engine keeps its bodies disabled in Box2D and finds contacts itself.
        def.enabled = reinterpret_cast<const platform::physics_detail::BodyState*>(b->GetUserData().pointer)
                          ->simulated();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = out->CreateBody(&def);
        for (b2Fixture* f : Reversed(b->GetFixtureList(), [](b2Fixture* x) { return x->GetNext(); })) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.density = f->GetDensity();
            // The engine's triggers are solid fixtures it switches off; plain Box2D has sensors.
            fd.isSensor = platform::physics_detail::IsTrigger(f);
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        map[b] = copy;
    }
    for (auto& j : impl.joints) {
        if (!j->a) continue;
        b2DistanceJointDef def;
        def.bodyA = map[j->a->body];
        def.bodyB = map[j->b->body];
        def.length = j->length;
        def.minLength = j->minLength;
        def.maxLength = j->maxLength;
        def.stiffness = j->stiffness;
        def.damping = j->damping;
        def.collideConnected = false;
        out->CreateJoint(&def);
    }
    return out;
}
