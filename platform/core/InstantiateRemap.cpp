/*
 * Keeps, per thread, a stack of remaps linked through previous_, with the newest in active.
 * Reserve pairs a source index with a fresh slot, and Map and TakeReserved search just the newest
 * remap.
 */
#include "platform/core/InstantiateRemap.h"

#include "platform/core/internal/HandleTable.h"

namespace platform {
namespace {
thread_local InstantiateRemap* active = nullptr;
}

InstantiateRemap::InstantiateRemap() : previous_(active) { active = this; }

InstantiateRemap::~InstantiateRemap() {
    // Slots reserved for copies that were never made go back to the table.
    for (auto& [index, h] : map_)
        if (!Object::Resolve(h)) HandleTable::Release(h);
    // Restores the outer remap, so nested instances must be destroyed in reverse order of
    // creation.
    active = previous_;
}

void InstantiateRemap::Reserve(Handle source) { map_[source.index] = HandleTable::Reserve(); }

Handle InstantiateRemap::Map(Handle h) {
    if (!active || !h) return h;
    auto it = active->map_.find(h.index);
    return it == active->map_.end() ? h : it->second;
}

Handle InstantiateRemap::TakeReserved(Handle source) {
    if (!active || !source) return {};
    auto it = active->map_.find(source.index);
    return it == active->map_.end() ? Handle{} : it->second;
}

}  // namespace platform
