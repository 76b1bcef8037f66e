#pragma once
#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/InstantiateRemap.h"
#include "platform/core/Object.h"

namespace platform {

// Weak handle to an engine object: reads as empty once the target is destroyed. Safe to keep
// across frames, unlike a raw pointer. Copies made inside Instantiate point into the new tree.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
    Ref(const Ref& o) : handle_(InstantiateRemap::Map(o.handle_)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    Ref& operator=(const Ref& o) {
        handle_ = o.handle_;
        return *this;
    }

    T* get() const {
        Object* o = Object::Resolve(handle_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const {
        T* p = get();
        JB_ASSERT(p, "Ref is empty: its target was destroyed or never set; test it with if (ref) first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }
    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace platform
