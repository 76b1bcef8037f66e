/*
 * Connects coroutines to the engine's scheduler. The Wait functions only describe a wait;
 * WaitAwaiter::await_suspend completes it with the current time and counters and stores it in the
 * promise for the scheduler. Awaiting another routine instead starts it at once and links parent
 * and child.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace platform {

// The exception is logged and goes no further: the routine ends, and a parent awaiting it carries
// on as if it had finished normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Debug::LogException("Exception in routine");
    }
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    child.promise().parent = parent;
    parent.promise().child = child;
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, 0, 0, {}};
    child.resume();
    if (!child.done()) return true;
    // The child finished without waiting. Its link is cleared before destroy, or ~promise_type
    // would destroy it a second time; returning false lets the parent go on at once.
    parent.promise().child = {};
    child.destroy();
    return false;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    Engine& e = Engine::Get();
    RoutineWait w = std::move(wait);
    w.frame = e.frameCount();
    w.fixedStep = e.fixedStepCount();
    // Turns a duration into a deadline: 2 seconds awaited at time 10 gives until = 12.
    if (w.kind == RoutineWait::Kind::GameTime) w.until += e.time();
    if (w.kind == RoutineWait::Kind::RealTime) w.until += e.unscaledTime();
    // Suspended before the end of this frame: resumes at this frame's end, else the next.
    if (w.kind == RoutineWait::Kind::EndOfFrame && e.phase() == FramePhase::EndOfFrame) w.frame += 1;
    h.promise().wait = std::move(w);
}

detail::WaitAwaiter WaitSeconds(double seconds) {
    RoutineWait w{RoutineWait::Kind::GameTime, 0, 0, 0, {}};
    w.until = seconds;
    return {std::move(w)};
}
detail::WaitAwaiter WaitRealtime(double seconds) {
    RoutineWait w{RoutineWait::Kind::RealTime, 0, 0, 0, {}};
    w.until = seconds;
    return {std::move(w)};
}
detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, 0, 0, {}}}; }
detail::WaitAwaiter WaitFixedStep() { return {RoutineWait{RoutineWait::Kind::FixedStep, 0, 0, 0, {}}}; }
detail::WaitAwaiter WaitEndOfFrame() { return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, 0, 0, {}}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait w{RoutineWait::Kind::Until, 0, 0, 0, {}};
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

}  // namespace platform
