/*
 * Runs coroutines and delayed calls from one list, scheduled_, in the order they were added; an
 * entry with a routine handle is a coroutine, one without it a timed call. RunFrame calls
 * ResumeRoutines in three phases, and a wait can end only in the phase its kind belongs to.
 * Stopping kills entries where they stand and Compact erases them later, so indexes stay valid
 * while callbacks start and stop others.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/Scheduled.h"

namespace platform {

void Engine::StartRoutine(Behaviour* owner, std::string name, Routine r) {
    if (!r.valid()) return;
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("Routine \"" + name + "\" could not start: its object is inactive");
        return;
    }
    auto e = std::make_unique<Scheduled>();
    e->sequence = ++sequence_;
    e->owner = Ref<Behaviour>(owner);
    e->ownerKey = owner;
    e->name = std::move(name);
    e->routine = r.release();
    Scheduled* raw = e.get();
    scheduled_.push_back(std::move(e));
    // The body runs at once up to its first wait, before StartRoutine returns; running marks that
    // its coroutine is on the stack.
    raw->running = true;
    raw->routine.resume();
    raw->running = false;
    // Covers a body that stopped itself as well as one that ended without waiting.
    if (raw->dead || raw->routine.done()) raw->Kill();
}

void Engine::StopRoutines(const Behaviour* owner, const std::string* name) {
    for (size_t i = 0; i < scheduled_.size(); ++i) {
        Scheduled& e = *scheduled_[i];
        if (e.dead || !e.routine || e.ownerKey != owner) continue;
        if (name && e.name != *name) continue;
        e.Kill();
    }
}

bool Engine::HasRoutine(const Behaviour* owner, const std::string& name) const {
    for (auto& e : scheduled_)
        if (!e->dead && e->routine && e->ownerKey == owner && e->name == name) return true;
    return false;
}

void Engine::AddInvoke(Behaviour* owner, std::string name, float delay, float period,
                       std::function<void()> fn) {
    auto e = std::make_unique<Scheduled>();
    e->sequence = ++sequence_;
    e->owner = Ref<Behaviour>(owner);
    e->ownerKey = owner;
    e->name = std::move(name);
    e->fn = std::move(fn);
    e->due = time_ + std::max(0.f, delay);
    e->period = period;
    // With delay 0, a call added in Update of frame 10 runs in frame 11, not in the routines phase
    // of frame 10.
    e->scheduledFrame = frame_;
    scheduled_.push_back(std::move(e));
}

void Engine::CancelInvokes(const Behaviour* owner, const std::string* name) {
    for (auto& e : scheduled_)
        if (!e->dead && !e->routine && e->ownerKey == owner && (!name || e->name == *name)) e->Kill();
}

bool Engine::HasInvoke(const Behaviour* owner, const std::string* name) const {
    for (auto& e : scheduled_)
        if (!e->dead && !e->routine && e->fn && e->ownerKey == owner && (!name || e->name == *name))
            return true;
    return false;
}

void Engine::ForgetOwner(const Behaviour* owner) {
    for (auto& e : scheduled_)
        if (!e->dead && e->ownerKey == owner) e->Kill();
}

bool Engine::Resume(Scheduled& e, FramePhase phase) {
    // The innermost child is what waits; the routines above it stand still until it ends.
    Routine::Handle leaf = e.routine;
    while (leaf.promise().child) leaf = leaf.promise().child;
    RoutineWait& w = leaf.promise().wait;
    bool ready = false;
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None:
        case K::NextFrame: ready = phase == FramePhase::Routines && frame_ > w.frame; break;
        case K::GameTime:
            ready = phase == FramePhase::Routines && frame_ > w.frame && time_ + kTimeEpsilon >= w.until;
            break;
        case K::RealTime:
            ready =
                phase == FramePhase::Routines && frame_ > w.frame && unscaledTime_ + kTimeEpsilon >= w.until;
            break;
        case K::Until: ready = phase == FramePhase::Routines && frame_ > w.frame && w.predicate(); break;
        case K::FixedStep: ready = phase == FramePhase::Fixed && fixedSteps_ > w.fixedStep; break;
        // Here >= lets a wait recorded earlier in the same frame end in it.
        case K::EndOfFrame: ready = phase == FramePhase::EndOfFrame && frame_ >= w.frame; break;
        case K::Child: break;
    }
    if (!ready || e.dead) return false;
    e.running = true;
    // Cleared before resuming, because the body writes its next wait during resume.
    leaf.promise().wait = {};
    leaf.resume();
    // A finished child is unlinked and destroyed, and its parent goes on in the same phase, level
    // by level, until one waits again. The root is left to Kill, and a routine stopped on the way
    // goes no further.
    while (!e.dead && leaf.done() && leaf != e.routine) {
        Routine::Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        leaf.destroy();
        parent.promise().wait = {};
        leaf = parent;
        leaf.resume();
    }
    e.running = false;
    if (e.dead || e.routine.done()) e.Kill();
    return true;
}

void Engine::ResumeRoutines(FramePhase phase) {
    size_t n = scheduled_.size();
    for (size_t i = 0; i < n; ++i) {
        Scheduled& e = *scheduled_[i];
        if (e.dead) continue;
        if (!e.owner) {
            e.Kill();
            continue;
        }
        if (e.routine) {
            Resume(e, phase);
        } else if (phase == FramePhase::Routines && frame_ > e.scheduledFrame &&
                   time_ + kTimeEpsilon >= e.due) {
            auto fn = e.fn;  // the call may cancel itself
            e.running = true;
            fn();
            e.running = false;
            if (e.dead) continue;
            // The next due time builds on the last one, so lateness does not add up: due at 1.0
            // with period 0.5 and run at 1.2, it is next due at 1.5.
            if (e.period > 0)
                e.due += e.period;
            else
                e.Kill();
        }
    }
}

}  // namespace platform
