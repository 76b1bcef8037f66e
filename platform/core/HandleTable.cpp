#include "platform/core/HandleTable.h"

#include <cassert>
#include <vector>

namespace platform::HandleTable {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
};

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
    assert(s.used && s.generation == h.generation && "binding a handle that was not reserved");
    s.object = o;
}

void Release(Handle h) {
    if (!h) return;
    Table& t = table();
    Slot& s = t.slots[h.index];
    if (!s.used || s.generation != h.generation) return;
    s.used = false;
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(h.index);
}

Object* Resolve(Handle h) {
    if (!h) return nullptr;
    Table& t = table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.used && s.generation == h.generation ? s.object : nullptr;
}

}  // namespace platform::HandleTable
