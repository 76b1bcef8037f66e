#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// What a suspended routine waits for. The scheduler in Engine reads it.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, NextFrame, FixedStep, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double until = 0;        // GameTime / RealTime
    uint64_t frame = 0;      // frame the wait began (NextFrame, GameTime...) or targets
    uint64_t fixedStep = 0;  // FixedStep: the fixed step count at suspension
    std::function<bool()> predicate;
};

// A cooperative routine: a C++20 coroutine owned by a Behaviour (see Behaviour::StartRoutine).
// Destroying the Routine destroys its frame and every routine it awaits, releasing their locals.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;  // routine being awaited, owned here
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

    // co_await another routine: it runs at once up to its first wait; the caller resumes when
    // it has finished.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Awaitables. Times are seconds; a routine never resumes in the frame it suspended in, except
// for WaitFixedStep and WaitEndOfFrame.
detail::WaitAwaiter WaitSeconds(double seconds);   // scaled game time
detail::WaitAwaiter WaitRealtime(double seconds);  // unscaled time
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitFixedStep();
detail::WaitAwaiter WaitEndOfFrame();
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace platform
