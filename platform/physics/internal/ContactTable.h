#pragma once
// The world's contacts: every pair of shapes whose fat boxes overlap, kept from step to step
// while they do, with Box2D's manifold (and so its warm-starting impulses) for the solver.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace platform::physics_detail {

struct ColliderState;

struct Contact {
    ColliderState* a = nullptr;  // the manifold's shape A (a box before a circle); nullptr: a shape left
    ColliderState* b = nullptr;
    const b2Shape* shapeA = nullptr;
    const b2Shape* shapeB = nullptr;
    const b2Body* bodyA = nullptr;
    const b2Body* bodyB = nullptr;
    uint64_t key = 0;
    b2Manifold manifold{};
    float friction = 0, restitution = 0, restitutionThreshold = 0;
    bool touching = false;  // overlapping: points of shapes still apart are not touching
    bool trigger = false;   // a trigger's overlap: never solved
    bool circles = false;   // two circles
};

// Contacts by pair key: an open-addressing index (linear probing) into a vector that keeps
// creation order.
class ContactIndex {
public:
    // The slot of the key's contact, or nullptr.
    uint32_t* Find(uint64_t key);
    void Insert(uint64_t key, uint32_t slot);
    void Erase(uint64_t key);
    // After contacts were removed and the rest moved up.
    void Rebuild(const std::vector<Contact>& contacts);

private:
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow();

    std::vector<uint64_t> keys_;  // 0: empty (pair keys never are)
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
    int shift_ = 64;
};

}  // namespace platform::physics_detail
