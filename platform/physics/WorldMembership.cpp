#include "platform/physics/internal/PhysicsInternal.h"

#include <algorithm>
#include <cfloat>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SpringJoint2D.h"

namespace platform {
namespace physics_detail {

namespace {

b2BodyType B2Type(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

int Depth(const SceneObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

}  // namespace

// Bodies --------------------------------------------------------------------------------------

BodyState* WorldImpl::NearestBody(const SceneObject* from) const {
    for (const SceneObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* b = ComponentCast<Body2D>(c.get()); b && b->state_) return b->state_;
    return nullptr;
}

void WorldImpl::AddBody(Body2D& c) {
    JB_REQUIRE(!stepping, "enable bodies after the physics step, not from inside it");
    auto s = std::make_unique<BodyState>();
    s->world = this;
    s->component = &c;
    s->object = c.gameObject();
    s->depth = Depth(s->object);
    b2BodyDef def;
    def.type = B2Type(c.type_);
    def.position = B2(s->object->position().xy());
    def.angle = s->object->rotation() * kDegToRad;
    def.linearVelocity = B2(c.velocity_);
    def.gravityScale = c.gravityScale_;
    def.fixedRotation = c.freezeRotation_;
    def.linearDamping = c.linearDamping_;
    // Box2D holds no broad-phase boxes of ours: moving a body costs no tree update.
    def.enabled = false;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(s.get());
    s->body = world.CreateBody(&def);
    s->id = nextBodyId++;
    s->writtenLocal = s->object->localPosition.xy();
    s->writtenRotation = s->object->localEulerAngles.z;
    c.state_ = s.get();
    BodyState* raw = s.get();
    bodies.push_back(std::move(s));
    bodiesSorted = false;
    jointsPending = true;
    AdoptColliders(*raw);
}

void WorldImpl::AdoptColliders(BodyState& b) {
    for (Collider* col : b.object->GetComponentsInChildren<Collider>()) {
        ColliderState* cs = col->state_;
        if (!cs || cs->body == &b || NearestBody(col->gameObject()) != &b) continue;
        Detach(*cs);
        Attach(*cs);
    }
}

void WorldImpl::RemoveBody(Body2D& c) {
    BodyState* s = c.state_;
    if (!s) return;
    std::vector<ColliderState*> attached = s->colliders;
    for (ColliderState* cs : attached) Detach(*cs);
    c.state_ = nullptr;
    // Its springs wait for it to come back.
    for (auto& j : joints)
        if (j->a == s || j->b == s) j->Disconnect();
    world.DestroyBody(s->body);
    std::erase_if(bodies, [&](auto& p) { return p.get() == s; });
    // Colliders that stay in the world move to the next body up, or stand alone.
    for (ColliderState* cs : attached) {
        SceneObject* o = cs->component->gameObject();
        if (o->activeInHierarchy() && !o->isDestroying()) Attach(*cs);
    }
}

void WorldImpl::ApplyBodySettings(BodyState& s) {
    Body2D& c = *s.component;
    b2Body* b = s.body;
    b->SetGravityScale(c.gravityScale_);
    b->SetFixedRotation(c.freezeRotation_);
    b->SetLinearDamping(c.linearDamping_);
}

void WorldImpl::SetBodyType(BodyState& s, BodyType type) {
    // A spring's stiffness follows the masses of its bodies as they are now: a jelly built while
    // held still gets its springs when it is let go.
    MassChanged(s);
    if (type == BodyType::Dynamic && s.refusedPairs) {
        // Pairs it met while it and the other side were still were refused: find them now.
        s.refusedPairs = false;
        for (ColliderState* c : s.colliders) c->rebox = true;
    }
    // A body that Box2D has as dynamic stays so: the solver holds it still while static and moves
    // it by its velocity while kinematic. Contacts are the world's, so a type change keeps them
    // either way.
    if (s.body->GetType() == b2_dynamicBody) {
        if (type == BodyType::Static) {
            s.body->SetLinearVelocity(b2Vec2_zero);
            s.body->SetAngularVelocity(0);
        }
        return;
    }
    // Box2D gives a body mass only while it is dynamic.
    s.body->SetType(B2Type(type));
}

// Colliders -----------------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
    JB_REQUIRE(!stepping, "enable colliders after the physics step, not from inside it");
    auto s = std::make_unique<ColliderState>();
    s->world = this;
    s->component = &c;
    s->id = nextColliderId++;
    c.state_ = s.get();
    ColliderState* raw = s.get();
    colliders.push_back(std::move(s));
    Attach(*raw);
}

void WorldImpl::RemoveCollider(Collider& c, bool deliverExits) {
    ColliderState* s = c.state_;
    if (!s) return;
    DropPairs(*s, deliverExits);
    s = c.state_;  // a callback may have removed it already
    if (!s) return;
    Detach(*s);
    c.state_ = nullptr;
    std::erase_if(colliders, [&](auto& p) { return p.get() == s; });
}

void WorldImpl::Attach(ColliderState& s) {
    Collider& c = *s.component;
    SceneObject* obj = c.gameObject();
    BodyState* b = NearestBody(obj);
    if (!b) {
        auto holder = std::make_unique<BodyState>();
        holder->world = this;
        holder->object = obj;
        holder->depth = Depth(obj);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.enabled = false;
        def.position = B2(obj->position().xy());
        def.angle = obj->rotation() * kDegToRad;
        def.userData.pointer = reinterpret_cast<uintptr_t>(holder.get());
        holder->body = world.CreateBody(&def);
        holder->id = nextBodyId++;
        holder->writtenLocal = obj->localPosition.xy();
        holder->writtenRotation = obj->localEulerAngles.z;
        b = holder.get();
        bodies.push_back(std::move(holder));
        bodiesSorted = false;
    }
    s.body = b;
    b->colliders.push_back(&s);
    if (obj != b->object) {
        auto at = std::upper_bound(childColliders.begin(), childColliders.end(), &s,
                                   [](auto* x, auto* y) { return x->id < y->id; });
        childColliders.insert(at, &s);
    }

    s.scale = obj->lossyScale();
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    def.shape = ShapeInBodyFrame(s, *b, circle, box);
    // A trigger's contacts only test the overlap and never reach the solver.
    s.trigger = c.isTrigger_;
    def.density = c.density_;
    def.friction = c.friction_;
    def.filter.groupIndex = static_cast<int16>(c.groupIndex_);
    def.filter.categoryBits = c.category_;
    def.filter.maskBits = c.mask_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    s.fixture = b->body->CreateFixture(&def);
    s.rebox = true;
    MassChanged(*b);
}

void WorldImpl::Detach(ColliderState& s) {
    BodyState* b = s.body;
    if (!b) return;
    if (s.proxy != BroadPhase::kNone) {
        broadPhase.Destroy(s.proxy);
        s.proxy = BroadPhase::kNone;
    }
    if (s.fixture) {
        DropContacts(s);
        b->body->DestroyFixture(s.fixture);
        s.fixture = nullptr;
        MassChanged(*b);
    }
    std::erase(b->colliders, &s);
    std::erase(childColliders, &s);
    s.body = nullptr;
    DestroyHolderIfEmpty(b);
}

void WorldImpl::DestroyHolderIfEmpty(BodyState* b) {
    if (b->component || !b->colliders.empty()) return;
    world.DestroyBody(b->body);
    std::erase_if(bodies, [&](auto& p) { return p.get() == b; });
}

void WorldImpl::RebuildFixture(ColliderState& s) {
    Detach(s);
    Attach(s);
}

void WorldImpl::RefreshGeometry(ColliderState& s) {
    if (!s.fixture) return;
    Reshape(s);
    Reshaped(*s.body);
}

void WorldImpl::Reshape(ColliderState& s) {
    BodyState* b = s.body;
    s.scale = s.component->gameObject()->lossyScale();
    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape* shape = ShapeInBodyFrame(s, *b, circle, box);
    b2Shape* live = s.fixture->GetShape();
    if (shape == &circle) {
        auto* c = static_cast<b2CircleShape*>(live);
        c->m_p = circle.m_p;
        c->m_radius = circle.m_radius;
    } else {
        *static_cast<b2PolygonShape*>(live) = box;
    }
}

// The shapes changed in place so their contacts live on; the mass follows.
void WorldImpl::Reshaped(BodyState& b) {
    b.body->ResetMassData();
    MassChanged(b);
    b.reshaped = true;
}

void WorldImpl::ApplyFixtureSettings(ColliderState& s) {
    if (!s.fixture) return;
    Collider& c = *s.component;
    s.fixture->SetFriction(c.friction_);
    if (s.fixture->GetDensity() != c.density_) {
        s.fixture->SetDensity(c.density_);
        s.body->body->ResetMassData();
        MassChanged(*s.body);
    }
    b2Filter f = s.fixture->GetFilterData();
    if (f.groupIndex != c.groupIndex_ || f.categoryBits != c.category_ || f.maskBits != c.mask_) {
        f.groupIndex = static_cast<int16>(c.groupIndex_);
        f.categoryBits = c.category_;
        f.maskBits = c.mask_;
        s.fixture->SetFilterData(f);
        s.rebox = s.refiltered = refiltered = true;
    }
}

Rect WorldImpl::Bounds(const ColliderState& s) const {
    b2AABB box;
    s.fixture->GetShape()->ComputeAABB(&box, s.body->body->GetTransform(), 0);
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

// Joints --------------------------------------------------------------------------------------

void WorldImpl::AddJoint(SpringJoint2D& c) {
    JB_REQUIRE(!stepping, "enable joints after the physics step, not from inside it");
    auto s = std::make_unique<JointState>();
    s->world = this;
    s->component = &c;
    c.state_ = s.get();
    joints.push_back(std::move(s));
    jointsPending = true;
    ConnectJoints();
}

void WorldImpl::RemoveJoint(SpringJoint2D& c) {
    JointState* s = c.state_;
    if (!s) return;
    c.state_ = nullptr;
    std::erase(retunedJoints, s);
    std::erase_if(joints, [&](auto& p) { return p.get() == s; });
    ++springsVersion;
}

void WorldImpl::ConnectJoints() {
    if (!jointsPending) return;
    jointsPending = false;
    for (auto& j : joints) {
        if (j->a) continue;
        SpringJoint2D& c = *j->component;
        BodyState* a = NearestBody(c.gameObject());
        Body2D* other = c.connectedBody.get();
        BodyState* b = other ? other->state_ : nullptr;
        if (!a || !b || a == b) {
            jointsPending = true;  // its connected body may be set or made later
            continue;
        }
        j->a = a;
        j->b = b;
        j->MarkDirty();
        ++springsVersion;
    }
}

void JointState::MarkDirty() {
    dirty = true;
    world->springsDirty = true;
}

void JointState::Disconnect() {
    a = b = nullptr;
    impulse = lowerImpulse = upperImpulse = 0;
    world->jointsPending = true;
    ++world->springsVersion;
}

void WorldImpl::UpdateJointSprings() {
    // Springs follow the masses of their bodies; a settled pile changes neither for many steps.
    if (!springsDirty) return;
    springsDirty = false;
    for (auto& j : joints) {
        if (!j->a) continue;
        if (!j->dirty && j->massVersionA == j->a->massVersion && j->massVersionB == j->b->massVersion)
            continue;
        SpringJoint2D& c = *j->component;
        // Box2D's formula, on the masses as the game sees the bodies: a static or kinematic body
        // weighs nothing, as it would in Box2D had it been retyped there.
        const float mA = j->a->type() == BodyType::Dynamic ? j->a->body->GetMass() : 0;
        const float mB = j->b->type() == BodyType::Dynamic ? j->b->body->GetMass() : 0;
        const float mass = mA > 0 && mB > 0 ? mA * mB / (mA + mB) : mA > 0 ? mA : mB;
        const float omega = 2 * b2_pi * c.frequency_;
        j->stiffness = mass * omega * omega;
        j->damping = 2 * mass * c.dampingRatio_ * omega;
        // Lengths shorter than the slop cannot be told from touching.
        j->minLength = std::max(c.minDistance_, b2_linearSlop);
        j->maxLength = c.maxDistance_ > 0 ? std::max(c.maxDistance_, j->minLength) : FLT_MAX;
        j->length = std::max(c.distance_, b2_linearSlop);
        j->massVersionA = j->a->massVersion;
        j->massVersionB = j->b->massVersion;
        j->dirty = false;
        retunedJoints.push_back(j.get());
    }
}

}  // namespace physics_detail
}  // namespace platform
