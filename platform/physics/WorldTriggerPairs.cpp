/*
 * Turns trigger contacts into OnTriggerEnter and OnTriggerExit calls. TriggerBegan and
 * TriggerEnded only update the pair and queue its key; Dispatch, which Step runs after
 * PullTransforms, compares the wanted state with the delivered one and calls Deliver once for each
 * side. DropPairs takes a collider's pairs out at once when RemoveCollider asks. Callbacks can
 * change the pair map, so entries are looked up again by key after them.
 */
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

void WorldImpl::TriggerBegan(ColliderState* a, ColliderState* b) {
    if (a->id > b->id) std::swap(a, b);
    uint64_t key = PairKey(a->id, b->id);
    // An entry that is still here keeps its delivered flag, so a shape that was rebuilt and
    // touches again causes no second enter.
    Pair& p = pairs[key];
    p.a = a;
    p.b = b;
    p.touching = true;
    p.lost = false;
    changed.push_back(key);
}

void WorldImpl::TriggerEnded(ColliderState* a, ColliderState* b) {
    auto it = pairs.find(PairKey(a->id, b->id));
    if (it == pairs.end()) return;
    it->second.touching = false;
    // Inside a step this is the contact's verdict. Outside, a shape was rebuilt, which says nothing
    // about the overlap: geometry decides later.
    it->second.lost = !stepping;
    (stepping ? changed : lost).push_back(it->first);
}

bool WorldImpl::Desired(const Pair& p) const {
    if (p.touching) return true;
    if (!p.lost) return false;
    const ColliderState& a = *p.a;
    const ColliderState& b = *p.b;
    if (!a.fixture || !b.fixture) return false;
    // Attach reads the trigger flag anew, so a pair rebuilt with two solid colliders stops being
    // wanted here.
    if (!a.trigger && !b.trigger) return false;
    if (!a.body->simulated() || !b.body->simulated()) return false;
    return Touching(*a.fixture->GetShape(), a.body->body->GetTransform(), *b.fixture->GetShape(),
                    b.body->body->GetTransform());
}

void WorldImpl::Dispatch() {
    // Pairs whose contact changed this step or that wait on geometry since a type change.
    std::vector<uint64_t> candidates = std::move(changed);
    changed.clear();
    candidates.insert(candidates.end(), lost.begin(), lost.end());
    // A key can be in both lists; sorting lets unique drop the repeat and fixes the order of
    // events.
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
        // Geometry stands in until a contact reports again, so the pair is tested at each Dispatch
        // until then.
        if (it->second.lost) lost.push_back(key);
        // Wanted and delivered both true needs no event; both false means no enter went out, so
        // the pair goes silently.
        if (want != it->second.delivered)
            events.push_back({want, key});
        else if (!want)
            pairs.erase(it);
    }
    // False sorts before true: exits go out before enters, each group still in key order.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return x.enter < y.enter; });

    // A callback may change anything; each event is checked again just before it goes out.
    for (const Event& e : events) {
        auto it = pairs.find(e.key);
        if (it == pairs.end()) continue;
        Pair& p = it->second;
        bool want = Desired(p);
        if (want != e.enter || want == p.delivered) continue;
        // The pair is marked or erased before the callbacks, so a collider removed inside one
        // finds the enter already counted and can send its exit.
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
    // From here s is not used, since a callback may remove the collider and free its state.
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
    // A collider on a child object also reports to the object that holds its body.
    if (Body2D* body = self.attachedBody(); body && body->gameObject() != self.gameObject())
        targets.emplace_back(body->gameObject());
    for (auto& t : targets) {
        SceneObject* obj = t.get();
        if (!obj) continue;
        // Callbacks may add or remove components, so receivers are gathered first and checked
        // again before each call.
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
