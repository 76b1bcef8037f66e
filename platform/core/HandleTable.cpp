/*
 * Hands out numbered slots with a generation that changes on release, so an old handle stops
 * matching once its slot is reused. Reserve takes a slot with no object in it, Bind fills it, and
 * Allocate does both at once.
 */
#include "platform/core/internal/HandleTable.h"

#include <vector>

#include "platform/core/Assert.h"

namespace platform::HandleTable {

constinit detail::SlotView detail::slots;

namespace {

using detail::Slot;

struct Table {
    std::vector<Slot> slots{1};  // slot 0 stays null
    std::vector<uint32_t> free;
};

// Never destroyed: objects held in static storage may be released during exit.
Table& table() {
    static Table* t = new Table;
    return *t;
}

}  // namespace

Handle Reserve() {
    Table& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // push_back may move the array, so the view that Object::Resolve reads is renewed here.
        detail::slots = {t.slots.data(), static_cast<uint32_t>(t.slots.size())};
    }
    Slot& s = t.slots[index];
    s.used = true;
    s.object = nullptr;
    return {index, s.generation};
}

Handle Allocate(Object* o) {
    Handle h = Reserve();
    Bind(h, o);
    return h;
}

void Bind(Handle h, Object* o) {
    Slot& s = table().slots[h.index];
    JB_ASSERT(s.used && s.generation == h.generation, "bind only a handle that Reserve returned");
    s.object = o;
}

void Release(Handle h) {
    if (!h) return;
    Table& t = table();
    Slot& s = t.slots[h.index];
    if (!s.used || s.generation != h.generation) return;
    s.used = false;
    s.object = nullptr;
    // Slot 5 handed out at generation 1 moves on to 2, so the old handle {5, 1} resolves to null.
    ++s.generation;
    t.free.push_back(h.index);
}

}  // namespace platform::HandleTable
