/*
 * Connects scene components to a Box2D world and answers spatial queries about it. Components find
 * their world through their scene, and their shapes are converted from object units into the frame
 * of the body that carries them. Queries work in two stages: a bounding box pass picks candidates
 * in join order, then an exact Box2D test decides. Both stages read the poses of the bodies, not
 * the transforms of the objects.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {
namespace physics_detail {

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V2(b2Vec2 v) { return {v.x, v.y}; }
// The fixture's user data holds the address of its ColliderState, so that state must not move or
// die while the fixture can still be asked.
ColliderState* StateOf(b2Fixture* f) { return reinterpret_cast<ColliderState*>(f->GetUserData().pointer); }
bool IsTrigger(b2Fixture* f) {
    ColliderState* s = StateOf(f);
    return s && s->trigger;
}

namespace {

float ScaleOf(Vec2 s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }

}  // namespace

WorldImpl::WorldImpl() : world(b2Vec2(0, -9.81f)) {}

// Clearing the back pointers keeps a component that outlives this world from calling into it, as
// ~Collider does whenever state_ is set.
WorldImpl::~WorldImpl() {
    // Normally empty: objects leave before the scene drops its systems.
    for (auto& c : colliders) c->component->state_ = nullptr;
    // A body state may have no component, hence the test.
    for (auto& b : bodies)
        if (b->component) b->component->state_ = nullptr;
    for (auto& j : joints) j->component->state_ = nullptr;
}

WorldImpl& WorldImpl::Of(const Component& c) {
    Scene* scene = c.gameObject()->scene();
    JB_ASSERT(scene, "physics components work only in a scene");
    return scene->System<PhysicsWorld>().impl();
}

// The collider's shape in its body's frame. The frame comes from the transforms alone (the body's
// object without its scale), so a body that lags its transform does not shift its shapes.
b2Shape* WorldImpl::ShapeInBodyFrame(const ColliderState& s, const BodyState& b, b2CircleShape& circle,
                                     b2PolygonShape& box) {
    ShapeBuilder shape;
    s.component->BuildShape(shape);
    const SceneObject& obj = *s.component->gameObject();
    const SceneObject& bodyObj = *b.object;
    // Box2D bodies have no scale, so the frame leaves it out and m keeps it for the shape. For a
    // collider on the body's own object at scale 2, a centre of (1, 0) becomes (2, 0) and a radius
    // of 0.5 becomes 1.
    Affine2 frame = Affine2::TRS(bodyObj.position().xy(), bodyObj.rotation(), {1, 1});
    Affine2 m = frame.Inverse() * obj.localToWorld();
    b2Vec2 centre = B2(m.Apply(shape.centre));
    if (shape.kind == ShapeBuilder::Kind::Circle) {
        circle.m_p = centre;
        // The slop is a lower bound, so an object scaled to zero still gets a shape with some
        // size.
        circle.m_radius = std::max(shape.radius * ScaleOf(m.Scale()), b2_linearSlop);
        return &circle;
    }
    Vec2 sc = m.Scale();
    box.SetAsBox(std::max(shape.halfSize.x * sc.x, b2_linearSlop),
                 std::max(shape.halfSize.y * sc.y, b2_linearSlop), centre, m.RotationDegrees() * kDegToRad);
    return &box;
}

}  // namespace physics_detail

// PhysicsWorld --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<physics_detail::WorldImpl>()) {}

// Defined here because unique_ptr needs the complete WorldImpl to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return physics_detail::V2(impl_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity(physics_detail::B2(g));
    // Changing gravity in Box2D does not wake a sleeping body, which would go on ignoring the new
    // value.
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt, velocityIterations, positionIterations); }

namespace {

// Colliders of simulated bodies whose shapes' boxes meet the box, in join order. Queries are few
// (a placement check now and then), so every shape is boxed where it is now.
std::vector<physics_detail::ColliderState*> Candidates(const physics_detail::WorldImpl& world,
                                                       const b2AABB& box) {
    std::vector<physics_detail::ColliderState*> found;
    for (auto& c : world.colliders) {
        // The fixture is tested first, so the body is read only for colliders that have one.
        if (!c->fixture || !c->body->simulated()) continue;
        b2AABB shapeBox;
        c->fixture->GetShape()->ComputeAABB(&shapeBox, c->body->body->GetTransform(), 0);
        if (b2TestOverlap(shapeBox, box)) found.push_back(c.get());
    }
    return found;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vec2 centre, float radius,
                                                   const ColliderFilter& filter) const {
    b2CircleShape probe;
    // The circle's own centre stays at zero; the transform alone places it.
    probe.m_radius = radius;
    b2Transform at(physics_detail::B2(centre), b2Rot(0));
    b2AABB box;
    probe.ComputeAABB(&box, at, 0);
    std::vector<Collider*> out;
    for (auto* s : Candidates(*impl_, box)) {
        // The filter runs last, so it sees only colliders that really overlap.
        if (!b2TestOverlap(&probe, 0, s->fixture->GetShape(), 0, at, s->body->body->GetTransform())) continue;
        if (!filter || filter(*s->component)) out.push_back(s->component);
    }
    return out;
}

std::vector<CastHit> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                              const ColliderFilter& filter) const {
    float len = direction.Length();
    // Without a direction or a distance there is no sweep. Hits keep join order at distance 0, and
    // their normal is the reversed direction with its given length, not a unit vector.
    if (len <= 0 || distance <= 0) {
        std::vector<CastHit> out;
        for (Collider* c : OverlapCircle(origin, radius, filter))
            out.push_back({c, 0, origin, direction * -1.f});
        return out;
    }
    // Direction need not be a unit vector: (3, 4) over distance 10 gives travel (6, 8).
    Vec2 travel = direction * (distance / len);
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform at(physics_detail::B2(origin), b2Rot(0));
    b2AABB from, to;
    probe.ComputeAABB(&from, at, 0);
    probe.ComputeAABB(&to, b2Transform(physics_detail::B2(origin + travel), b2Rot(0)), 0);
    // The box around both ends covers the whole sweep, including corners the circle never reaches;
    // the exact tests below drop those extras.
    from.Combine(to);
    std::vector<std::pair<CastHit, uint32_t>> hits;
    for (auto* s : Candidates(*impl_, from)) {
        // Here the filter comes before the exact tests, so it may be asked about colliders that
        // the circle never meets.
        if (filter && !filter(*s->component)) continue;
        const b2Transform& xf = s->body->body->GetTransform();
        b2Shape* shape = s->fixture->GetShape();
        // A shape overlapped at the start skips the cast and reports distance 0 at the origin.
        // Dividing travel by distance makes the normal a unit vector: (6, 8) over 10 gives (-0.6,
        // -0.8).
        if (b2TestOverlap(&probe, 0, shape, 0, at, xf)) {
            hits.push_back({{s->component, 0, origin, travel * (-1.f / distance)}, s->id});
            continue;
        }
        b2ShapeCastInput in;
        in.proxyA.Set(shape, 0);
        in.proxyB.Set(&probe, 0);
        in.transformA = xf;
        in.transformB = at;
        // The translation belongs to proxy B, so the circle has to be B and the standing shape A.
        in.translationB = physics_detail::B2(travel);
        b2ShapeCastOutput outCast;
        if (!b2ShapeCast(&outCast, &in)) continue;
        // lambda is the fraction of the travel covered before contact: 0.25 of a distance of 8
        // reports 2.
        hits.push_back({{s->component, outCast.lambda * distance, physics_detail::V2(outCast.point),
                         physics_detail::V2(outCast.normal)},
                        s->id});
    }
    // Ties are common, since each overlap at the start has distance 0. std::sort keeps no order
    // among equals, so the id makes the result repeatable.
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance
                                                    : a.second < b.second;
    });
    std::vector<CastHit> out;
    for (auto& h : hits) out.push_back(h.first);
    return out;
}

// Counting down keeps the groups negative: -7 is followed by -8, and -32767 by -1. The wrap skips
// 0, which means no group in Box2D.
int PhysicsWorld::NewGroupIndex() {
    // Groups are 16-bit; after 32767 the oldest are reused, long gone by then.
    impl_->nextGroup = impl_->nextGroup <= -32767 ? -1 : impl_->nextGroup - 1;
    return impl_->nextGroup;
}

size_t PhysicsWorld::triggerPairCount() const {
    size_t n = 0;
    // Pairs not marked as delivered add nothing, so the count can be lower than the number of
    // stored pairs.
    for (auto& [key, p] : impl_->pairs) n += p.delivered;
    return n;
}

}  // namespace platform
