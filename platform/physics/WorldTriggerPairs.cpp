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
    if (!TriggerPairOf(contact, a, b)) {
        RestoreImpulses(contact);
        return;
    }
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
    if (!TriggerPairOf(contact, a, b)) {
        if (!stepping) HoldImpulses(contact);
        return;
    }
    auto it = pairs.find(PairKey(a->id, b->id));
    if (it == pairs.end()) return;
    it->second.touching = false;
    // Inside a step this is Box2D's verdict. Outside, the contact was dropped by a type change, a
    // refilter or a rebuilt shape, which says nothing about the shapes: geometry decides later.
    it->second.lost = !stepping;
    (stepping ? changed : lost).push_back(it->first);
}

// Solid contacts ---------------------------------------------------------------------------------

// Box2D drops a body's contacts when its type changes (the pile freezing after a merge and thawing
// again), and a contact made anew starts without the impulses that held the pile up: the pile would
// sag and jolt on every thaw. What a dropped contact carried is kept until the pair touches again.
void WorldImpl::HoldImpulses(b2Contact* contact) {
    ColliderState* a = StateOf(contact->GetFixtureA());
    ColliderState* b = StateOf(contact->GetFixtureB());
    const b2Manifold* m = contact->GetManifold();
    if (!a || !b || m->pointCount == 0) return;
    HeldImpulses& h = heldImpulses[PairKey(a->id, b->id)];
    h.firstId = a->id;
    h.step = stepCount;
    h.manifold = *m;
}

void WorldImpl::RestoreImpulses(b2Contact* contact) {
    if (heldImpulses.empty()) return;
    ColliderState* a = StateOf(contact->GetFixtureA());
    ColliderState* b = StateOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = heldImpulses.find(PairKey(a->id, b->id));
    if (it == heldImpulses.end()) return;
    // The same pair in the same order has the same features; Box2D matches them as it does
    // between steps.
    if (it->second.firstId == a->id) {
        b2Manifold* m = contact->GetManifold();
        const b2Manifold& held = it->second.manifold;
        for (int i = 0; i < m->pointCount; ++i)
            for (int j = 0; j < held.pointCount; ++j)
                if (m->points[i].id.key == held.points[j].id.key) {
                    m->points[i].normalImpulse = held.points[j].normalImpulse;
                    m->points[i].tangentImpulse = held.points[j].tangentImpulse;
                }
    }
    heldImpulses.erase(it);
}

void WorldImpl::ForgetHeldImpulses() {
    ++stepCount;
    // A pair that has not touched again for a while has moved on.
    constexpr uint64_t kKeepSteps = 120;
    if (!heldImpulses.empty() && stepCount % kKeepSteps == 0)
        std::erase_if(heldImpulses, [&](auto& e) { return stepCount - e.second.step > kKeepSteps; });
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
