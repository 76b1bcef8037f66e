#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {
namespace physics_detail {

namespace {

const b2CircleShape& AsCircle(const b2Shape& s) { return static_cast<const b2CircleShape&>(s); }
const b2PolygonShape& AsPolygon(const b2Shape& s) { return static_cast<const b2PolygonShape&>(s); }

// Whether two circles touch, the test of b2CollideCircles.
bool CirclesTouch(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b,
                  const b2Transform& xfB) {
    const b2Vec2 d = b2Mul(xfB, b.m_p) - b2Mul(xfA, a.m_p);
    const float r = a.m_radius + b.m_radius;
    return b2Dot(d, d) <= r * r;
}

// Box2D's contact routines, A as its contact would order the shapes (a box before a circle).
void Collide(b2Manifold& m, const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
             const b2Transform& xfB) {
    if (a.GetType() == b2Shape::e_circle)
        b2CollideCircles(&m, &AsCircle(a), xfA, &AsCircle(b), xfB);
    else if (b.GetType() == b2Shape::e_circle)
        b2CollidePolygonAndCircle(&m, &AsPolygon(a), xfA, &AsCircle(b), xfB);
    else
        b2CollidePolygons(&m, &AsPolygon(a), xfA, &AsPolygon(b), xfB);
}

// The same with B grown by a margin: points for shapes that are still that far apart.
void CollideWithin(b2Manifold& m, const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                   const b2Transform& xfB, float margin) {
    if (b.GetType() == b2Shape::e_circle) {
        b2CircleShape grown = AsCircle(b);
        grown.m_radius += margin;
        Collide(m, a, xfA, grown, xfB);
    } else {
        b2PolygonShape grown = AsPolygon(b);
        grown.m_radius += margin;
        Collide(m, a, xfA, grown, xfB);
    }
}

// How far a point of the shape can be from its body's centre of mass, for the turning part of
// its motion.
float Reach(const b2Shape& shape, b2Vec2 centre) {
    if (shape.GetType() == b2Shape::e_circle) return b2Distance(AsCircle(shape).m_p, centre) + shape.m_radius;
    const b2PolygonShape& p = AsPolygon(shape);
    float reach = 0;
    for (int i = 0; i < p.m_count; ++i) reach = std::max(reach, b2DistanceSquared(p.m_vertices[i], centre));
    return std::sqrt(reach) + shape.m_radius;
}

// A body's velocity as the coming step starts it: bodies held still do not move.
b2Vec2 VelocityOf(const BodyState& s) {
    return s.type() == BodyType::Static ? b2Vec2_zero : s.body->GetLinearVelocity();
}

// Box2D's fat box: a margin all round, stretched ahead of the motion (d: four steps of it).
b2AABB FatBox(const b2AABB& box, b2Vec2 d) {
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB fat{box.lowerBound - r, box.upperBound + r};
    (d.x < 0 ? fat.lowerBound.x : fat.upperBound.x) += d.x;
    (d.y < 0 ? fat.lowerBound.y : fat.upperBound.y) += d.y;
    return fat;
}

// Whether a shape needs a new fat box: it left the old one, or came to rest in one made far too
// large while it moved fast (larger all round than the new one would be by four margins).
bool Refit(const BroadPhase::Proxy& fat, const b2AABB& box, b2Vec2 d) {
    if (fat.minX > box.lowerBound.x || fat.minY > box.lowerBound.y || fat.maxX < box.upperBound.x ||
        fat.maxY < box.upperBound.y)
        return true;
    const float huge = 5 * b2_aabbExtension;
    return fat.minX < box.lowerBound.x - huge + std::min(d.x, 0.f) ||
           fat.minY < box.lowerBound.y - huge + std::min(d.y, 0.f) ||
           fat.maxX > box.upperBound.x + huge + std::max(d.x, 0.f) ||
           fat.maxY > box.upperBound.y + huge + std::max(d.y, 0.f);
}

// Two circles' test from the centres found while boxing them: the same arithmetic as
// b2CollideCircles, without the bodies' transforms.
bool CentresTouch(const Contact& k) {
    const b2Vec2 d = k.b->centre - k.a->centre;
    const float r = k.shapeA->m_radius + k.shapeB->m_radius;
    return b2Dot(d, d) <= r * r;
}

b2AABB FatOf(const BroadPhase::Proxy& p) { return {{p.minX, p.minY}, {p.maxX, p.maxY}}; }

BroadPhase::Proxy ProxyOf(const ColliderState& s, const b2AABB& fat) {
    const b2Filter& f = s.fixture->GetFilterData();
    return {fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y,
            s.body->id,       f.categoryBits,   f.maskBits,       f.groupIndex};
}

}  // namespace

bool Touching(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
    // Two circles need no manifold.
    if (a.GetType() == b2Shape::e_circle && b.GetType() == b2Shape::e_circle)
        return CirclesTouch(AsCircle(a), xfA, AsCircle(b), xfB);
    b2Manifold m;
    if (a.GetType() == b2Shape::e_circle)
        Collide(m, b, xfB, a, xfA);
    else
        Collide(m, a, xfA, b, xfB);
    return m.pointCount > 0;
}

void WorldImpl::FindContacts(float dt) {
    // A body that has not moved since the last step (a frozen pile, a wall) keeps its shapes'
    // boxes, and a contact between two such bodies keeps its manifold.
    for (auto& b : bodies) {
        const b2Transform& xf = b->body->GetTransform();
        float* last = b->lastPose;
        b->still =
            !b->reshaped && xf.p.x == last[0] && xf.p.y == last[1] && xf.q.s == last[2] && xf.q.c == last[3];
        last[0] = xf.p.x, last[1] = xf.p.y, last[2] = xf.q.s, last[3] = xf.q.c;
        b->reshaped = false;
    }
    // Every shape of a simulated body is boxed where its body is now; one that left its fat box
    // gets a new one and has its pairs looked for.
    for (auto& c : colliders) {
        ColliderState& s = *c;
        if (!s.fixture || !s.body->simulated()) {
            if (s.proxy != BroadPhase::kNone) {
                broadPhase.Destroy(s.proxy);
                s.proxy = BroadPhase::kNone;
            }
            s.boxKept = false;
            continue;
        }
        if (s.body->still && s.proxy != BroadPhase::kNone && !s.rebox) {
            s.boxKept = true;
            continue;
        }
        const b2Shape& shape = *s.fixture->GetShape();
        const b2Transform& xf = s.body->body->GetTransform();
        b2AABB box;
        if (shape.GetType() == b2Shape::e_circle) {
            const b2Vec2 p = b2Mul(xf, AsCircle(shape).m_p);
            s.centre = p;
            const float r = shape.m_radius;
            box.lowerBound = {p.x - r, p.y - r};
            box.upperBound = {p.x + r, p.y + r};
        } else {
            shape.ComputeAABB(&box, xf, 0);
        }
        const b2Vec2 centre = box.GetCenter();
        // The box covers where the shape goes in the coming step, so a pair is there before the
        // shapes meet.
        const b2Vec2 ahead = dt * VelocityOf(*s.body);
        (ahead.x < 0 ? box.lowerBound.x : box.upperBound.x) += ahead.x;
        (ahead.y < 0 ? box.lowerBound.y : box.upperBound.y) += ahead.y;
        if (s.proxy == BroadPhase::kNone) {
            s.proxy = broadPhase.Create(ProxyOf(s, FatBox(box, b2Vec2_zero)));
            if (proxyColliders.size() <= s.proxy) proxyColliders.resize(s.proxy + 1);
            proxyColliders[s.proxy] = &s;
        } else {
            const b2Vec2 d = b2_aabbMultiplier * (centre - s.lastCentre);
            if (s.rebox || Refit(broadPhase.proxy(s.proxy), box, d))
                broadPhase.Move(s.proxy, ProxyOf(s, FatBox(box, d)));
        }
        s.boxKept = !broadPhase.moved(s.proxy) && !s.refiltered;
        s.rebox = false;
        s.lastCentre = centre;
    }

    // Contacts live while their fat boxes overlap and the filter lets them; the rest are brought
    // up to date.
    for (Contact& k : contacts) {
        if (!k.a) continue;
        // Fat boxes that stayed put still overlap.
        if (!(k.a->boxKept && k.b->boxKept) && !Lives(k))
            EndContact(k);
        else if (!k.a->body->still || !k.b->body->still)
            UpdateContact(k, dt);
    }
    // Ended contacts leave their slots until they are a good part of the table: the others keep
    // their order without being moved up every step.
    if (endedContacts > 64 && 4 * endedContacts > contacts.size()) {
        std::erase_if(contacts, [](const Contact& k) { return !k.a; });
        contactIndex.Rebuild(contacts);
        endedContacts = 0;
    }
    if (refiltered) {
        for (auto& c : colliders) c->refiltered = false;
        refiltered = false;
    }

    broadPhase.FindPairs(candidates);
    for (auto [i, j] : candidates) {
        ColliderState* a = proxyColliders[i];
        ColliderState* b = proxyColliders[j];
        const uint64_t key = PairKey(a->id, b->id);
        if (contactIndex.Find(key)) continue;
        // Two shapes that are both held still never start touching; a contact they had stays.
        if (a->body->type() != BodyType::Dynamic && b->body->type() != BodyType::Dynamic) {
            // The pair is looked for again when either side turns dynamic.
            a->body->refusedPairs = b->body->refusedPairs = true;
            continue;
        }
        if (a->id > b->id) std::swap(a, b);
        if (a->fixture->GetShape()->GetType() == b2Shape::e_circle &&
            b->fixture->GetShape()->GetType() != b2Shape::e_circle)
            std::swap(a, b);
        Contact k;
        k.a = a;
        k.b = b;
        k.shapeA = a->fixture->GetShape();
        k.shapeB = b->fixture->GetShape();
        k.bodyA = a->body->body;
        k.bodyB = b->body->body;
        k.key = key;
        k.friction = b2MixFriction(a->fixture->GetFriction(), b->fixture->GetFriction());
        k.restitution = b2MixRestitution(a->fixture->GetRestitution(), b->fixture->GetRestitution());
        k.restitutionThreshold = b2MixRestitutionThreshold(a->fixture->GetRestitutionThreshold(),
                                                           b->fixture->GetRestitutionThreshold());
        k.trigger = a->trigger || b->trigger;
        k.circles = k.shapeA->GetType() == b2Shape::e_circle && k.shapeB->GetType() == b2Shape::e_circle;
        UpdateContact(k, dt);
        a->contactKeys.push_back(key);
        b->contactKeys.push_back(key);
        contactIndex.Insert(key, static_cast<uint32_t>(contacts.size()));
        contacts.push_back(k);
    }
}

bool WorldImpl::Lives(const Contact& k) const {
    const ColliderState& a = *k.a;
    const ColliderState& b = *k.b;
    if (a.proxy == BroadPhase::kNone || b.proxy == BroadPhase::kNone) return false;
    const BroadPhase::Proxy& pa = broadPhase.proxy(a.proxy);
    const BroadPhase::Proxy& pb = broadPhase.proxy(b.proxy);
    if (!b2TestOverlap(FatOf(pa), FatOf(pb))) return false;
    // The proxies carry the filters as they are now.
    return (!a.refiltered && !b.refiltered) || BroadPhase::Meet(pa, pb);
}

void WorldImpl::UpdateContact(Contact& k, float dt) {
    const bool was = k.touching;
    if (k.trigger) {
        k.touching = k.circles
                         ? CentresTouch(k)
                         : Touching(*k.shapeA, k.bodyA->GetTransform(), *k.shapeB, k.bodyB->GetTransform());
        if (k.touching != was) {
            if (k.touching)
                TriggerBegan(k.a, k.b);
            else
                TriggerEnded(k.a, k.b);
        }
        return;
    }
    if (k.circles) {
        // Most contacts: b2CollideCircles written out. Its one point always has feature key 0,
        // so it keeps its impulses for as long as it touches.
        const b2CircleShape& a = AsCircle(*k.shapeA);
        const b2CircleShape& b = AsCircle(*k.shapeB);
        b2Manifold& m = k.manifold;
        if (!CentresTouch(k)) {
            m.pointCount = 0;
            k.touching = false;
            return;
        }
        if (m.pointCount == 0) m.points[0].normalImpulse = m.points[0].tangentImpulse = 0;
        m.type = b2Manifold::e_circles;
        m.localPoint = a.m_p;
        m.localNormal.SetZero();
        m.pointCount = 1;
        m.points[0].localPoint = b.m_p;
        m.points[0].id.key = 0;
        k.touching = true;
        return;
    }
    UpdateManifold(k, dt);
}

void WorldImpl::UpdateManifold(Contact& k, float dt) {
    // Against a box (a wall, the floor) shapes that may meet within the step get points before
    // they touch: speculative ones, which the solver lets close the gap but not pass it, so a
    // small fast piece stops at the face instead of ending a step inside it. Touching stays
    // overlapping. Two circles get none: between the pieces of two rings such points made a
    // newborn ring struck at a drop's speed fold.
    //
    // Box2D's update: points that keep their feature keep their impulses, for warm starting.
    const b2Transform& xfA = k.bodyA->GetTransform();
    const b2Transform& xfB = k.bodyB->GetTransform();
    const b2Manifold old = k.manifold;
    CollideWithin(k.manifold, *k.shapeA, xfA, *k.shapeB, xfB, Margin(k, dt));
    for (int i = 0; i < k.manifold.pointCount; ++i) {
        b2ManifoldPoint& p = k.manifold.points[i];
        p.normalImpulse = p.tangentImpulse = 0;
        for (int j = 0; j < old.pointCount; ++j)
            if (old.points[j].id.key == p.id.key) {
                p.normalImpulse = old.points[j].normalImpulse;
                p.tangentImpulse = old.points[j].tangentImpulse;
                break;
            }
    }
    k.touching = false;
    if (k.manifold.pointCount == 0) return;
    b2WorldManifold wm;
    wm.Initialize(&k.manifold, xfA, k.shapeA->m_radius, xfB, k.shapeB->m_radius);
    for (int i = 0; i < k.manifold.pointCount; ++i) k.touching = k.touching || wm.separations[i] <= 0;
}

// How far the two shapes can close in the coming step: their relative motion and the turning of
// each body. Pairs that are not closing get no points, so a resting pile's contacts are the
// touching ones alone; gravity's own share of a step (under 0.003 units at 1 g) may still end in
// an overlap, which the position passes take as before.
float WorldImpl::Margin(const Contact& k, float dt) const {
    const BodyState& a = *k.a->body;
    const BodyState& b = *k.b->body;
    float speed = (VelocityOf(b) - VelocityOf(a)).Length();
    if (a.type() != BodyType::Static && k.bodyA->GetAngularVelocity() != 0)
        speed += std::fabs(k.bodyA->GetAngularVelocity()) * Reach(*k.shapeA, k.bodyA->GetLocalCenter());
    if (b.type() != BodyType::Static && k.bodyB->GetAngularVelocity() != 0)
        speed += std::fabs(k.bodyB->GetAngularVelocity()) * Reach(*k.shapeB, k.bodyB->GetLocalCenter());
    return dt * speed;
}

// A shape leaves the world or is rebuilt: its contacts go with it, and a trigger pair it was in
// is left to the geometry.
void WorldImpl::DropContacts(ColliderState& s) {
    while (!s.contactKeys.empty()) {
        const uint32_t* slot = contactIndex.Find(s.contactKeys.back());
        JB_ASSERT(slot, "a shape's contact is in the table");
        EndContact(contacts[*slot]);
    }
}

void WorldImpl::EndContact(Contact& k) {
    if (k.touching && k.trigger) TriggerEnded(k.a, k.b);
    contactIndex.Erase(k.key);
    std::erase(k.a->contactKeys, k.key);
    std::erase(k.b->contactKeys, k.key);
    k.a = k.b = nullptr;
    k.touching = false;
    k.manifold.pointCount = 0;
    ++endedContacts;
}

}  // namespace physics_detail
}  // namespace platform
