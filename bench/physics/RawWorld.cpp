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

std::unique_ptr<b2World> CloneWorld(b2World& source) {
    auto out = std::make_unique<b2World>(source.GetGravity());
    out->SetAllowSleeping(source.GetAllowSleeping());
    out->SetContinuousPhysics(source.GetContinuousPhysics());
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
        def.enabled = b->IsEnabled();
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
    for (b2Joint* j : Reversed(source.GetJointList(), [](b2Joint* x) { return x->GetNext(); })) {
        if (j->GetType() != e_distanceJoint) continue;
        auto* d = static_cast<b2DistanceJoint*>(j);
        b2DistanceJointDef def;
        def.bodyA = map[d->GetBodyA()];
        def.bodyB = map[d->GetBodyB()];
        def.localAnchorA = d->GetLocalAnchorA();
        def.localAnchorB = d->GetLocalAnchorB();
        def.length = d->GetLength();
        def.minLength = d->GetMinLength();
        def.maxLength = d->GetMaxLength();
        def.stiffness = d->GetStiffness();
        def.damping = d->GetDamping();
        def.collideConnected = d->GetCollideConnected();
        out->CreateJoint(&def);
    }
    return out;
}
