/*
 * Ties an object's lifetime to its slot: the constructors claim one and the destructor releases
 * it.
 */
#include "platform/core/Object.h"

#include <vector>

#include "platform/core/InstantiateRemap.h"
#include "platform/core/internal/HandleTable.h"

namespace platform {

Object::Object() : handle_(HandleTable::Allocate(this)) {}

Object::Object(const Object& other) {
    Handle reserved = InstantiateRemap::TakeReserved(other.handle_);
    // A null handle means no active remap covers the source, so the copy gets a fresh slot.
    if (reserved) {
        HandleTable::Bind(reserved, this);
        handle_ = reserved;
    } else {
        handle_ = HandleTable::Allocate(this);
    }
}

Object::~Object() { HandleTable::Release(handle_); }

}  // namespace platform
