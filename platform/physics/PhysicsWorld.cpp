#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/SpringJoint2D.h"

namespace platform {
namespace physics_detail {
namespace {

constexpr float kPoseEpsilon = 1e-4f;

}  // namespace

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V2(b2Vec2 v) { return {v.x, v.y}; }
ColliderState* StateOf(b2Fixture* f) { return reinterpret_cast<ColliderState*>(f->GetUserData().pointer); }
bool IsTrigger(b2Fixture* f) {
    ColliderState* s = StateOf(f);
    return s && s->trigger;
}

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

float ScaleOf(Vec2 s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }


float WrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}


}  // namespace

WorldImpl::WorldImpl() : world(b2Vec2(0, -9.81f)) {
    world.SetContactListener(this);
    world.SetDestructionListener(this);
    // A resting pile must keep noticing triggers, and two sleeping bodies never start a contact.
    world.SetAllowSleeping(false);
    // Continuous collision walks every contact once per time-of-impact event, several times a step
    // in a resting pile: about half of a step at 60 jellies. Nothing here needs it: a jelly dropped
    // from the top moves under 0.3 units a step, against walls and a floor 2 units thick.
    world.SetContinuousPhysics(false);
}

WorldImpl::~WorldImpl() {
    // Normally empty: objects leave before the scene drops its systems.
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
    for (auto& c : colliders) c->component->state_ = nullptr;
    for (auto& b : bodies)
        if (b->component) b->component->state_ = nullptr;
    for (auto& j : joints) j->component->state_ = nullptr;
}

WorldImpl& WorldImpl::Of(const Component& c) {
    Scene* scene = c.gameObject()->scene();
    assert(scene && "physics components work only in a scene");
    return scene->System<PhysicsWorld>().impl();
}

// The collider's shape in its body's frame. The frame comes from the transforms alone (the body's
// object without its scale), so a body that lags its transform does not shift its shapes.
b2Shape* WorldImpl::ShapeInBodyFrame(const ColliderState& s, const BodyState& b, b2CircleShape& circle, b2PolygonShape& box) {
    ShapeBuilder shape;
    s.component->BuildShape(shape);
    const SceneObject& obj = *s.component->gameObject();
    const SceneObject& bodyObj = *b.object;
    Affine2 frame = Affine2::TRS(bodyObj.position().xy(), bodyObj.rotation(), {1, 1});
    Affine2 m = frame.Inverse() * obj.localToWorld();
    b2Vec2 centre = B2(m.Apply(shape.centre));
    if (shape.kind == ShapeBuilder::Kind::Circle) {
        circle.m_p = centre;
        circle.m_radius = std::max(shape.radius * ScaleOf(m.Scale()), b2_linearSlop);
        return &circle;
    }
    Vec2 sc = m.Scale();
    box.SetAsBox(std::max(shape.halfSize.x * sc.x, b2_linearSlop), std::max(shape.halfSize.y * sc.y, b2_linearSlop),
                 centre, m.RotationDegrees() * kDegToRad);
    return &box;
}

// Bodies --------------------------------------------------------------------------------------

BodyState* WorldImpl::NearestBody(const SceneObject* from) const {
    for (const SceneObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* b = ComponentCast<Body2D>(c.get()); b && b->state_) return b->state_;
    return nullptr;
}

void WorldImpl::AddBody(Body2D& c) {
    assert(!stepping && "bodies cannot be created during the physics step");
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
    def.enabled = c.simulated_;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(s.get());
    s->body = world.CreateBody(&def);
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
    // Destroying the body also destroys its joints (SayGoodbye puts them back to pending).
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
    b->SetEnabled(c.simulated_);
    b->SetAwake(true);  // SetGravityScale alone leaves a body as it was
}

void WorldImpl::SetBodyType(BodyState& s, BodyType type) {
    assert(!stepping && "body types cannot change during the physics step");
    // Box2D drops the body's contacts here; the pairs they carried are marked lost and kept while
    // the shapes still overlap.
    s.body->SetType(B2Type(type));
    // Box2D would rebuild the contacts only at the end of the next step, leaving the body free
    // to sink for a step; a transform set asks for them at the start of the step instead.
    s.body->SetTransform(s.body->GetPosition(), s.body->GetAngle());
    s.body->SetAwake(true);
}

// Colliders -----------------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
    assert(!stepping && "colliders cannot be created during the physics step");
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
        def.position = B2(obj->position().xy());
        def.angle = obj->rotation() * kDegToRad;
        def.userData.pointer = reinterpret_cast<uintptr_t>(holder.get());
        holder->body = world.CreateBody(&def);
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
    // A trigger is a solid fixture whose contact is switched off before the solver sees it
    // (PreSolve): Box2D then finds its overlaps with the cheap shape-pair routines that solid
    // contacts use, where a sensor runs the general distance routine for every pair, every step.
    s.trigger = c.isTrigger_;
    def.density = c.density_;
    def.friction = c.friction_;
    def.filter.groupIndex = static_cast<int16>(c.groupIndex_);
    def.filter.categoryBits = c.category_;
    def.filter.maskBits = c.mask_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    s.fixture = b->body->CreateFixture(&def);
    MassChanged(*b);
}

void WorldImpl::Detach(ColliderState& s) {
    BodyState* b = s.body;
    if (!b) return;
    if (s.fixture) {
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

// The shapes changed in place so their contacts live on; mass and the broad-phase boxes follow.
void WorldImpl::Reshaped(BodyState& b) {
    b.body->ResetMassData();
    MassChanged(b);
    if (b.body->GetType() == b2_staticBody) b.body->SetTransform(b.body->GetPosition(), b.body->GetAngle());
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
    if (s->joint) world.DestroyJoint(s->joint);
    c.state_ = nullptr;
    std::erase_if(joints, [&](auto& p) { return p.get() == s; });
}

void WorldImpl::ConnectJoints() {
    if (!jointsPending) return;
    jointsPending = false;
    for (auto& j : joints) {
        if (j->joint) continue;
        SpringJoint2D& c = *j->component;
        BodyState* a = NearestBody(c.gameObject());
        Body2D* other = c.connectedBody.get();
        BodyState* b = other ? other->state_ : nullptr;
        if (!a || !b || a == b) {
            jointsPending = true;  // its connected body may be set or made later
            continue;
        }
        b2DistanceJointDef def;
        def.Initialize(a->body, b->body, a->body->GetPosition(), b->body->GetPosition());
        // Initialize makes a rigid rod (min = max = current length): the spring needs its own range.
        def.length = c.distance_;
        def.minLength = c.minDistance_;
        def.maxLength = c.maxDistance_ > 0 ? c.maxDistance_ : FLT_MAX;
        def.collideConnected = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(j.get());
        j->joint = static_cast<b2DistanceJoint*>(world.CreateJoint(&def));
        j->a = a;
        j->b = b;
        j->MarkDirty();
    }
}

void JointState::MarkDirty() {
    dirty = true;
    world->springsDirty = true;
}

void WorldImpl::UpdateJointSprings() {
    // Springs follow the masses of their bodies; a settled pile changes neither for many steps.
    if (!springsDirty) return;
    springsDirty = false;
    for (auto& j : joints) {
        if (!j->joint) continue;
        if (!j->dirty && j->massVersionA == j->a->massVersion && j->massVersionB == j->b->massVersion) continue;
        SpringJoint2D& c = *j->component;
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, c.frequency_, c.dampingRatio_, j->a->body, j->b->body);
        j->joint->SetStiffness(stiffness);
        j->joint->SetDamping(damping);
        j->joint->SetMaxLength(c.maxDistance_ > 0 ? c.maxDistance_ : FLT_MAX);
        j->joint->SetMinLength(c.minDistance_);
        j->joint->SetLength(c.distance_);
        j->massVersionA = j->a->massVersion;
        j->massVersionB = j->b->massVersion;
        j->dirty = false;
    }
}

void WorldImpl::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<JointState*>(joint->GetUserData().pointer)) {
        j->joint = nullptr;
        j->a = j->b = nullptr;
        jointsPending = true;
    }
}

void WorldImpl::SayGoodbye(b2Fixture* fixture) {
    if (ColliderState* s = StateOf(fixture)) s->fixture = nullptr;
}

// The step ------------------------------------------------------------------------------------

void WorldImpl::PushTransforms() {
    SortBodies();
    // A collider follows its object's scale. Bodies come parents first, a ring's pieces one after
    // another, so the parent's scale and pose are mostly the ones just computed (nothing here
    // moves an object, only bodies).
    const SceneObject* parent = nullptr;
    Vec2 parentScale{1, 1};
    bool parentPoseKnown = false;
    Affine2 parentMatrix;
    float parentRotation = 0;
    for (auto& s : bodies) {
        b2Body* b = s->body;
        SceneObject& o = *s->object;
        if (o.parent() != parent) {
            parent = o.parent();
            parentScale = parent ? parent->lossyScale() : Vec2{1, 1};
            parentPoseKnown = false;
        }
        Vec2 scale{o.localScale.x * parentScale.x, o.localScale.y * parentScale.y};
        if (!(scale == s->scale)) {
            s->scale = scale;
            bool reshaped = false;
            for (ColliderState* c : s->colliders)
                if (c->fixture && c->component->gameObject() == &o && !(c->scale == scale)) {
                    Reshape(*c);
                    reshaped = true;
                }
            if (reshaped) Reshaped(*s);
        }
        bool dynamic = b->GetType() == b2_dynamicBody && !s->fresh;
        // A dynamic body moves only when code moved its own transform since the last write-back; a
        // change of its parent's scale must not shift it (a growing soft body pushes instead).
        if (dynamic && o.localPosition.xy() == s->writtenLocal && o.localEulerAngles.z == s->writtenRotation) continue;
        if (parent && !parentPoseKnown) {
            parentMatrix = parent->localToWorld();
            parentRotation = parent->rotation();
            parentPoseKnown = true;
        }
        b2Vec2 p = B2(parent ? parentMatrix.Apply(o.localPosition.xy()) : o.localPosition.xy());
        float angle = (parent ? parentRotation + o.localEulerAngles.z : o.localEulerAngles.z) * kDegToRad;
        if (!dynamic && (p - b->GetPosition()).LengthSquared() <= kPoseEpsilon * kPoseEpsilon &&
            std::fabs(WrapDegrees((angle - b->GetAngle()) * kRadToDeg)) <= kPoseEpsilon)
            continue;
        b2Transform from = b->GetTransform();
        float fromAngle = b->GetAngle();
        b->SetTransform(p, angle);
        s->writtenLocal = o.localPosition.xy();
        s->writtenRotation = o.localEulerAngles.z;
        if (dynamic) CarryDescendants(*s, from, fromAngle);
    }
    for (ColliderState* c : childColliders)
        if (c->fixture && !(c->component->gameObject()->lossyScale() == c->scale)) RefreshGeometry(*c);
}

void WorldImpl::SortBodies() {
    if (bodiesSorted) return;
    std::stable_sort(bodies.begin(), bodies.end(), [](auto& a, auto& b) { return a->depth < b->depth; });
    bodiesSorted = true;
}

// Dynamic bodies below a teleported one keep their pose relative to it, as their transforms do.
void WorldImpl::CarryDescendants(const BodyState& moved, const b2Transform& from, float fromAngle) {
    b2Body* mb = moved.body;
    for (auto& d : bodies) {
        b2Body* db = d->body;
        if (d.get() == &moved || db->GetType() != b2_dynamicBody || !d->object->IsChildOf(moved.object)) continue;
        b2Vec2 rel = b2MulT(from, db->GetPosition());
        db->SetTransform(b2Mul(mb->GetTransform(), rel), mb->GetAngle() + db->GetAngle() - fromAngle);
    }
}

void WorldImpl::PullTransforms() {
    SortBodies();
    // Parents first, so that a child's local pose is taken against its parent's new pose. The
    // pieces of one ring come one after another and share their parent's inverse.
    const SceneObject* parent = nullptr;
    Affine2 toParent;
    for (auto& s : bodies) {
        b2Body* b = s->body;
        s->fresh = false;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        SceneObject& o = *s->object;
        if (o.parent() && o.parent() != parent) {
            parent = o.parent();
            toParent = parent->localToWorld().Inverse();
        }
        Vec2 local = o.parent() ? toParent.Apply(V2(b->GetPosition())) : V2(b->GetPosition());
        o.localPosition.x = local.x;
        o.localPosition.y = local.y;
        if (!b->IsFixedRotation()) o.SetRotation(b->GetAngle() * kRadToDeg);
        s->writtenLocal = o.localPosition.xy();
        s->writtenRotation = o.localEulerAngles.z;
    }
}

void WorldImpl::Step(float dt, int velocityIterations, int positionIterations) {
    ConnectJoints();
    PushTransforms();
    UpdateJointSprings();
    stepping = true;
    world.Step(dt, velocityIterations, positionIterations);
    stepping = false;
    PullTransforms();
    Dispatch();
}

// Trigger pairs -------------------------------------------------------------------------------

namespace {

// The two colliders of a contact that involves a trigger, in join order; false for other contacts.
bool TriggerPairOf(b2Contact* contact, ColliderState*& a, ColliderState*& b) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    a = StateOf(fa);
    b = StateOf(fb);
    if (!a || !b || (!a->trigger && !b->trigger)) return false;
    if (a->id > b->id) std::swap(a, b);
    return true;
}

}  // namespace

void WorldImpl::BeginContact(b2Contact* contact) {
    ColliderState *a, *b;
    if (!TriggerPairOf(contact, a, b)) return;
    uint64_t key = PairKey(a->id, b->id);
    Pair& p = pairs[key];
    p.a = a;
    p.b = b;
    p.touching = true;
    p.lost = false;
    changed.push_back(key);
}

void WorldImpl::EndContact(b2Contact* contact) {
    ColliderState *a, *b;
    if (!TriggerPairOf(contact, a, b)) return;
    auto it = pairs.find(PairKey(a->id, b->id));
    if (it == pairs.end()) return;
    it->second.touching = false;
    // Inside a step this is Box2D's verdict. Outside, the contact was dropped by a type change, a
    // refilter or a rebuilt shape, which says nothing about the shapes: geometry decides later.
    it->second.lost = !stepping;
    (stepping ? changed : lost).push_back(it->first);
}

void WorldImpl::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (IsTrigger(contact->GetFixtureA()) || IsTrigger(contact->GetFixtureB())) contact->SetEnabled(false);
}

bool WorldImpl::Desired(const Pair& p) const {
    if (p.touching) return true;
    if (!p.lost) return false;
    const ColliderState& a = *p.a;
    const ColliderState& b = *p.b;
    if (!a.fixture || !b.fixture) return false;
    if (!a.trigger && !b.trigger) return false;
    b2Body* ba = a.body->body;
    b2Body* bb = b.body->body;
    if (!ba->IsEnabled() || !bb->IsEnabled()) return false;
    const b2Shape* sa = a.fixture->GetShape();
    const b2Shape* sb = b.fixture->GetShape();
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
        // A frozen pile asks this of every pair every step; two circles need no distance routine.
        b2Vec2 d = b2Mul(bb->GetTransform(), static_cast<const b2CircleShape*>(sb)->m_p) -
                   b2Mul(ba->GetTransform(), static_cast<const b2CircleShape*>(sa)->m_p);
        float r = sa->m_radius + sb->m_radius;
        return d.LengthSquared() < r * r;
    }
    // A circle and a box (a zone or a wall): the contact's own routine, far cheaper than the
    // general distance routine behind b2TestOverlap, and it draws the same line.
    auto circleBox = [](const b2Shape* circle, const b2Body* circleBody, const b2Shape* box, const b2Body* boxBody) {
        b2Manifold m;
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(box), boxBody->GetTransform(),
                                  static_cast<const b2CircleShape*>(circle), circleBody->GetTransform());
        return m.pointCount > 0;
    };
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon) return circleBox(sa, ba, sb, bb);
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_circle) return circleBox(sb, bb, sa, ba);
    return b2TestOverlap(sa, 0, sb, 0, ba->GetTransform(), bb->GetTransform());
}

void WorldImpl::Dispatch() {
    // Pairs whose contact changed this step or that wait on geometry since a type change.
    std::vector<uint64_t> candidates = std::move(changed);
    changed.clear();
    candidates.insert(candidates.end(), lost.begin(), lost.end());
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    lost.clear();

    struct Event {
        bool enter;
        uint64_t key;
    };
    std::vector<Event> events;
    for (uint64_t key : candidates) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        bool want = Desired(it->second);
        if (it->second.lost) lost.push_back(key);
        if (want != it->second.delivered)
            events.push_back({want, key});
        else if (!want)
            pairs.erase(it);
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.enter < y.enter; });

    // A callback may change anything; each event is checked again just before it goes out.
    for (const Event& e : events) {
        auto it = pairs.find(e.key);
        if (it == pairs.end()) continue;
        Pair& p = it->second;
        bool want = Desired(p);
        if (want != e.enter || want == p.delivered) continue;
        Ref<Collider> a(p.a->component), b(p.b->component);
        if (e.enter)
            p.delivered = true;
        else
            pairs.erase(it);
        if (a && b) Deliver(*a, *b, e.enter);
        if (a && b) Deliver(*b, *a, e.enter);
    }
}

void WorldImpl::DropPairs(ColliderState& s, bool deliverExits) {
    std::vector<uint64_t> keys;
    for (auto& [key, p] : pairs)
        if (p.a == &s || p.b == &s) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (uint64_t key : keys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        bool delivered = it->second.delivered;
        Ref<Collider> a(it->second.a->component), b(it->second.b->component);
        pairs.erase(it);
        if (!delivered || !deliverExits) continue;
        if (a && b) Deliver(*a, *b, false);
        if (a && b) Deliver(*b, *a, false);
    }
}

void WorldImpl::Deliver(Collider& self, Collider& other, bool enter) {
    Ref<Collider> otherRef(&other);
    std::vector<Ref<SceneObject>> targets{Ref<SceneObject>(self.gameObject())};
    if (Body2D* body = self.attachedBody(); body && body->gameObject() != self.gameObject())
        targets.emplace_back(body->gameObject());
    for (auto& t : targets) {
        SceneObject* obj = t.get();
        if (!obj) continue;
        std::vector<Ref<Behaviour>> receivers;
        for (auto& c : obj->components())
            if (auto* b = ComponentCast<Behaviour>(c.get()); b && b->isActiveAndEnabled()) receivers.emplace_back(b);
        for (auto& r : receivers) {
            Behaviour* b = r.get();
            Collider* o = otherRef.get();
            if (!b || !o || !b->isActiveAndEnabled()) continue;
            if (enter)
                b->OnTriggerEnter(*o);
            else
                b->OnTriggerExit(*o);
        }
    }
}

}  // namespace physics_detail

// PhysicsWorld --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<physics_detail::WorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return physics_detail::V2(impl_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity(physics_detail::B2(g));
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt, velocityIterations, positionIterations); }

namespace {

// Colliders whose fixtures' boxes meet the box, in join order.
std::vector<physics_detail::ColliderState*> Candidates(const b2World& world, const b2AABB& box) {
    struct Query final : b2QueryCallback {
        std::vector<physics_detail::ColliderState*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (auto* s = physics_detail::StateOf(f)) found.push_back(s);
            return true;
        }
    } q;
    world.QueryAABB(&q, box);
    std::sort(q.found.begin(), q.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    return q.found;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vec2 centre, float radius, const ColliderFilter& filter) const {
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform at(physics_detail::B2(centre), b2Rot(0));
    b2AABB box;
    probe.ComputeAABB(&box, at, 0);
    std::vector<Collider*> out;
    for (auto* s : Candidates(impl_->world, box)) {
        if (!b2TestOverlap(&probe, 0, s->fixture->GetShape(), 0, at, s->body->body->GetTransform())) continue;
        if (!filter || filter(*s->component)) out.push_back(s->component);
    }
    return out;
}

std::vector<CastHit> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                              const ColliderFilter& filter) const {
    float len = direction.Length();
    if (len <= 0 || distance <= 0) {
        std::vector<CastHit> out;
        for (Collider* c : OverlapCircle(origin, radius, filter)) out.push_back({c, 0, origin, direction * -1.f});
        return out;
    }
    Vec2 travel = direction * (distance / len);
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform at(physics_detail::B2(origin), b2Rot(0));
    b2AABB from, to;
    probe.ComputeAABB(&from, at, 0);
    probe.ComputeAABB(&to, b2Transform(physics_detail::B2(origin + travel), b2Rot(0)), 0);
    from.Combine(to);
    std::vector<std::pair<CastHit, uint32_t>> hits;
    for (auto* s : Candidates(impl_->world, from)) {
        if (filter && !filter(*s->component)) continue;
        const b2Transform& xf = s->body->body->GetTransform();
        b2Shape* shape = s->fixture->GetShape();
        if (b2TestOverlap(&probe, 0, shape, 0, at, xf)) {
            hits.push_back({{s->component, 0, origin, travel * (-1.f / distance)}, s->id});
            continue;
        }
        b2ShapeCastInput in;
        in.proxyA.Set(shape, 0);
        in.proxyB.Set(&probe, 0);
        in.transformA = xf;
        in.transformB = at;
        in.translationB = physics_detail::B2(travel);
        b2ShapeCastOutput outCast;
        if (!b2ShapeCast(&outCast, &in)) continue;
        hits.push_back({{s->component, outCast.lambda * distance, physics_detail::V2(outCast.point),
                         physics_detail::V2(outCast.normal)},
                        s->id});
    }
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance : a.second < b.second;
    });
    std::vector<CastHit> out;
    for (auto& h : hits) out.push_back(h.first);
    return out;
}

int PhysicsWorld::NewGroupIndex() {
    // Groups are 16-bit; after 32767 the oldest are reused, long gone by then.
    impl_->nextGroup = impl_->nextGroup <= -32767 ? -1 : impl_->nextGroup - 1;
    return impl_->nextGroup;
}

size_t PhysicsWorld::triggerPairCount() const {
    size_t n = 0;
    for (auto& [key, p] : impl_->pairs) n += p.delivered;
    return n;
}

}  // namespace platform
