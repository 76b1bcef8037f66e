#pragma once
#include <cstdint>

namespace platform {

// Identity of a live engine object: a slot index plus the slot's generation. Index 0 is null.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Base of everything a Ref can point to (scene objects and components). Copying an Object gives
// the copy its own identity; inside Instantiate it takes the slot reserved for it.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }  // identity never moves
    virtual ~Object();

    Handle handle() const { return handle_; }
    uint32_t GetInstanceID() const { return handle_.index; }

    // Slot lookup for Ref; nullptr once the object is gone.
    static Object* Resolve(Handle h);

private:
    Handle handle_;
};

namespace HandleTable::detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
};
// A view of the slot table (owned by HandleTable), reachable without a call: every use of a Ref
// resolves its handle. Zero until the first object, and never destroyed.
struct SlotView {
    const Slot* data = nullptr;
    uint32_t size = 0;
};
extern constinit SlotView slots;
}  // namespace HandleTable::detail

inline Object* Object::Resolve(Handle h) {
    const HandleTable::detail::SlotView& t = HandleTable::detail::slots;
    if (h.index == 0 || h.index >= t.size) return nullptr;
    const HandleTable::detail::Slot& s = t.data[h.index];
    return s.used && s.generation == h.generation ? s.object : nullptr;
}

}  // namespace platform
