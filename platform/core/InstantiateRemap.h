#pragma once
#include <unordered_map>

#include "platform/core/Object.h"

namespace platform {

// While a tree is copied by Instantiate, maps handles inside the source tree to the handles
// reserved for their copies. Refs and Objects copied meanwhile consult it.
class InstantiateRemap {
public:
    InstantiateRemap();
    ~InstantiateRemap();
    InstantiateRemap(const InstantiateRemap&) = delete;
    InstantiateRemap& operator=(const InstantiateRemap&) = delete;

    void Reserve(Handle source);

    // The reserved handle for a source handle inside the tree, or the handle itself.
    static Handle Map(Handle h);
    // Called by Object's copy constructor: the reserved slot for the source, if any.
    static Handle TakeReserved(Handle source);

private:
    std::unordered_map<uint32_t, Handle> map_;
    InstantiateRemap* previous_;
};

}  // namespace platform
