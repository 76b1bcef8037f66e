#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

// A callable with identity. Made from (target, method) it compares equal to any other delegate
// made from the same pair, so it can be removed from a list or found on a stack; made from a
// plain callable it equals only its own copies. Bound to an engine object (a component), it
// reads as expired once that object is destroyed; calling it then is a mistake.
template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& f) : fn_(std::forward<F>(f)), id_(NextId()) {}

    template <class T, class M>
    static Delegate Bind(T* target, M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "method pointer too large for its key");
        Delegate d;
        d.target_ = target;
        if constexpr (std::is_base_of_v<Object, T>) d.owner_ = static_cast<const Object*>(target)->handle();
        std::memcpy(d.method_.data(), &method, sizeof(M));
        d.fn_ = [target, method](Args... a) -> R { return (target->*method)(std::forward<Args>(a)...); };
        return d;
    }

    R operator()(Args... a) const { return fn_(std::forward<Args>(a)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* target() const { return target_; }
    bool expired() const { return owner_ && !Object::Resolve(owner_); }

    bool operator==(const Delegate& o) const {
        if (target_ || o.target_) return target_ == o.target_ && method_ == o.method_;
        return id_ != 0 && id_ == o.id_;
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }
    std::function<R(Args...)> fn_;
    const void* target_ = nullptr;
    Handle owner_;  // set when the target is an engine object
    MethodKey method_{};
    uint64_t id_ = 0;
};

using Action = Delegate<void()>;

template <class T, class R, class... A>
Delegate<R(A...)> MakeDelegate(T* target, R (T::*method)(A...)) {
    return Delegate<R(A...)>::Bind(target, method);
}
// The method may be one a base class of the target declares.
template <class T, class B, class = std::enable_if_t<std::is_base_of_v<B, T>>>
Action MakeAction(T* target, void (B::*method)()) {
    return Action::Bind(static_cast<B*>(target), method);
}

// Multicast event. Handlers added or removed while it is raised take effect from the next raise.
template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler h) { handlers_.push_back(std::move(h)); }
    void Remove(const Handler& h) {
        auto it = std::find(handlers_.begin(), handlers_.end(), h);
        if (it != handlers_.end()) handlers_.erase(it);
    }
    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }
    void operator()(Args... a) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) h(a...);
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace platform
