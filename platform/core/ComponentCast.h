#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace platform {

namespace detail {

struct CastAnswer {
    const std::type_info* type = nullptr;  // the most-derived type asked about
    std::ptrdiff_t offset = 0;             // from the Component to the T inside it
    bool ok = false;
};

// A small direct-mapped memo per target type and thread. A frame asks the same few questions
// (is this component a Behaviour, a CanvasGroup, a Collider?) of the same few dozen types.
template <class T>
struct CastMemo {
    static constexpr size_t kSize = 32;
    static thread_local CastAnswer answers[kSize];
};
template <class T>
thread_local CastAnswer CastMemo<T>::answers[kSize];

}  // namespace detail

// dynamic_cast<T*>(component), remembered per most-derived type: whether the cast succeeds and
// where the T sits depend only on that type, and the runtime's cast compares type names on
// every step of its search, which the component walks of a frame repeat many thousand times.
template <class T>
T* ComponentCast(Component* c) {
    using Target = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Target, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        auto& a = detail::CastMemo<Target>::answers[(reinterpret_cast<uintptr_t>(type) >> 4) %
                                                    detail::CastMemo<Target>::kSize];
        if (a.type != type) {
            Target* t = dynamic_cast<Target*>(c);
            a.type = type;
            a.ok = t != nullptr;
            a.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
            return t;
        }
        Target* t = a.ok ? reinterpret_cast<Target*>(reinterpret_cast<char*>(c) + a.offset) : nullptr;
        assert(t == dynamic_cast<Target*>(c));
        return t;
    }
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<std::remove_cv_t<T>>(const_cast<Component*>(c));
}

}  // namespace platform
