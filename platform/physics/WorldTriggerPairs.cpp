#include "platform/physics/internal/PhysicsInternal.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Collider.h"

namespace platform {
namespace physics_detail {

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

// Two bodies that are both static or kinematic never start a contact, even where Box2D holds them
// as dynamic; a contact they had before stays.
bool WorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    auto* sa = reinterpret_cast<BodyState*>(a->GetBody()->GetUserData().pointer);
    auto* sb = reinterpret_cast<BodyState*>(b->GetBody()->GetUserData().pointer);
    if (sa->type() != BodyType::Dynamic && sb->type() != BodyType::Dynamic) {
        // The pair is looked for again when either side turns dynamic.
        sa->refusedPairs = sb->refusedPairs = true;
        return false;
    }
    return true;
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
    auto circleBox = [](const b2Shape* circle, const b2Body* circleBody, const b2Shape* box,
                        const b2Body* boxBody) {
        b2Manifold m;
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(box), boxBody->GetTransform(),
                                  static_cast<const b2CircleShape*>(circle), circleBody->GetTransform());
        return m.pointCount > 0;
    };
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon)
        return circleBox(sa, ba, sb, bb);
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_circle)
        return circleBox(sb, bb, sa, ba);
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
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return x.enter < y.enter; });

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
            if (auto* b = ComponentCast<Behaviour>(c.get()); b && b->isActiveAndEnabled())
                receivers.emplace_back(b);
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
}  // namespace platform
