/*
 * Drives the frame and owns the scenes: RunFrame advances the clocks, runs events, fixed steps,
 * updates, routines and render passes in turn, then applies deferred destroys and scene changes.
 * Behaviours stay in live_ and the per-hook lists until Compact erases them at the frame's end;
 * passes walk by index up to the size read at their start, so what a callback appends waits for a
 * later pass. The constructor makes an engine current and the destructor restores the one before
 * it, so nested engines must end in reverse order.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/core/internal/Scheduled.h"

namespace platform {
namespace {
Engine* current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr double kMaxFrameDelta = 0.25;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      previous_(current) {
    current = this;
    if (!previous_) firstListener_ = Debug::lastListenerId() + 1;
    lastFrameTime_ = clock_->NextFrameTime();
    // The manual clock's first reading is one step in; frame 1 starts from there.
    persistent_->SetLoaded(true);
}

Engine::~Engine() {
    active_ = nullptr;
    while (!scenes_.empty()) {
        scenes_.back()->DestroyAll();
        scenes_.pop_back();
    }
    persistent_->DestroyAll();
    scheduled_.clear();
    // Not earlier: code run by the destroys and by scheduled_.clear() may still reach this engine
    // through Get or NoteLeft.
    current = previous_;
    if (previous_) return;
    // What this run left in process-wide state goes with it.
    Debug::RemoveListenersFrom(firstListener_);
    detail::RunEngineEndResets();
}

Engine& Engine::Get() {
    JB_ASSERT(current, "no Engine is running: create one (the app or the test harness does)");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

std::vector<Scene*> Engine::scenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

Scene* Engine::activeScene() const {
    if (active_) return active_;
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

void Engine::AddScene(std::unique_ptr<Scene> s) { scenes_.push_back(std::move(s)); }

void Engine::RemoveScene(Scene* s) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == s; });
    if (it == scenes_.end()) return;
    if (active_ == s) active_ = nullptr;
    // Taken out of the list first, so code run by DestroyAll no longer sees the scene in scenes(),
    // and a nested RemoveScene of it returns early.
    std::unique_ptr<Scene> doomed = std::move(*it);
    scenes_.erase(it);
    doomed->DestroyAll();
}

void Engine::AddRenderPass(int order, std::function<void()> pass) {
    renderPasses_.emplace_back(order, std::move(pass));
    std::stable_sort(renderPasses_.begin(), renderPasses_.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
}

// Behaviours ---------------------------------------------------------------------------------

void Engine::RegisterLive(Behaviour* b) {
    // A behaviour can come back before Compact has dropped its entry; without this check its hooks
    // would then run twice a frame.
    if (b->registered_) return;
    b->registered_ = true;
    live_.emplace_back(b);
    for (int h = 0; h < kHookCount; ++h)
        if (!(b->noHooks_ & (Behaviour::kNoFixedUpdate << h))) hooks_[h].emplace_back(b);
    startsPending_ = true;
}

void Engine::NoteLeft() {
    if (Exists()) Get().pruneDue_ = true;
}

template <class F>
void Engine::ForEachLive(F&& f) {
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = live_[i].get();
        if (b && b->isActiveAndEnabled()) f(b);
    }
}

// Most behaviours have no per-frame hooks; they leave the hook's list the frame after they show it.
template <class F>
void Engine::ForEachHook(Hook hook, F&& f) {
    // RegisterLive, Compact and this method find a hook's flag by shifting, so the flag bits must
    // follow the order of Hook.
    static_assert(Behaviour::kNoUpdate == Behaviour::kNoFixedUpdate << kUpdateHook &&
                  Behaviour::kNoLateUpdate == Behaviour::kNoFixedUpdate << kLateHook);
    std::vector<Ref<Behaviour>>& list = hooks_[hook];
    const uint8_t none = static_cast<uint8_t>(Behaviour::kNoFixedUpdate << hook);
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i].get();
        if (!b || (b->noHooks_ & none)) {
            pruneDue_ = true;
            continue;
        }
        if (b->isActiveAndEnabled()) f(b);
    }
}

void Engine::RunStarts() {
    // Every frame runs this twice over every behaviour; most frames nobody waits. A behaviour
    // registered since the last pass, or skipped by it while inactive, keeps the flag up.
    if (!startsPending_) return;
    // Cleared before the walk, so that a Start which registers another behaviour raises it again
    // for the next call.
    startsPending_ = false;
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = live_[i].get();
        if (!b || b->started_) continue;
        if (!b->isActiveAndEnabled()) {
            startsPending_ = true;
            continue;
        }
        // Set before the call: Start may destroy its own behaviour, and b must not be touched
        // after that.
        b->started_ = true;
        b->Start();
    }
}

void Engine::DispatchOnGUI() {
    ForEachLive([](Behaviour* b) {
        if (b->started_) b->OnGUI();
    });
}

void Engine::SendApplicationPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    ForEachLive([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    ForEachLive([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
    ForEachLive([](Behaviour* b) { b->OnApplicationQuit(); });
}

void Engine::Compact() {
    // A dead entry that is still running has its callback or coroutine on the stack, so it is kept
    // for a later frame.
    std::erase_if(scheduled_, [](auto& e) { return e->dead && !e->running; });
    if (!pruneDue_) return;
    pruneDue_ = false;
    std::erase_if(live_, [](Ref<Behaviour>& r) {
        Behaviour* b = r.get();
        if (b && b->isActiveAndEnabled()) return false;
        if (b) b->registered_ = false;
        return true;
    });
    // Must follow the pass over live_, which clears registered_ on the behaviours it drops; that
    // flag decides here.
    for (int h = 0; h < kHookCount; ++h)
        std::erase_if(hooks_[h], [none = Behaviour::kNoFixedUpdate << h](Ref<Behaviour>& r) {
            Behaviour* b = r.get();
            return !b || !b->registered_ || (b->noHooks_ & none);
        });
}

// Destroy ------------------------------------------------------------------------------------

void Engine::QueueDestroy(Handle h) { destroyQueue_.push_back(h); }

void Engine::FlushDestroys() {
    // The size is read anew each round, so objects queued by a destroy go in the same flush. A
    // handle that no longer resolves gives null and fails both casts.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = Object::Resolve(destroyQueue_[i]);
        if (auto* so = dynamic_cast<SceneObject*>(o))
            DestroyImmediate(so);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyImmediate(c);
    }
    destroyQueue_.clear();
}

// The frame ----------------------------------------------------------------------------------

void Engine::RunFrame() {
    ++frame_;
    double now = clock_->NextFrameTime();
    // A clock that runs backwards counts as no time, and a 2 s stall as 0.25 s, for unscaled time
    // too.
    double raw = std::clamp(now - lastFrameTime_, 0.0, kMaxFrameDelta);
    lastFrameTime_ = now;
    unscaledDelta_ = static_cast<float>(raw);
    unscaledTime_ += raw;
    deltaTime_ = static_cast<float>(raw * timeScale_);
    time_ += raw * timeScale_;

    phase_ = FramePhase::Events;
    if (eventPump_) eventPump_();

    phase_ = FramePhase::Fixed;
    accumulator_ += raw * timeScale_;
    int steps = 0;
    // The epsilon grants a step when rounding leaves the accumulator just short of fixedDelta_;
    // the tiny negative rest carries over.
    while (accumulator_ + kTimeEpsilon >= fixedDelta_ && steps < kMaxFixedStepsPerFrame) {
        accumulator_ -= fixedDelta_;
        ++steps;
        // While set, deltaTime() returns the fixed step, also to Start calls and routines run in
        // here.
        inFixed_ = true;
        RunStarts();
        ForEachHook(kFixedHook, [](Behaviour* b) {
            if (b->started_) b->FixedUpdate();
        });
        for (Scene* s : scenes()) s->FixedStepSystems(fixedDelta_);
        // Counted before routines resume, since a fixed-step wait ends only once the count exceeds
        // the one it recorded.
        ++fixedSteps_;
        ResumeRoutines(FramePhase::Fixed);
        inFixed_ = false;
    }
    // At normal scale a 0.25 s frame holds about fifteen steps of 1/60 s: eight run and the rest
    // is forgotten, so the simulation lags time_ from then on.
    if (steps == kMaxFixedStepsPerFrame) accumulator_ = 0;  // drop a backlog instead of spiralling

    phase_ = FramePhase::Update;
    // A frame may take no fixed step at all, so behaviours still waiting get their Start here,
    // before Update.
    RunStarts();
    ForEachHook(kUpdateHook, [](Behaviour* b) {
        if (b->started_) b->Update();
    });

    phase_ = FramePhase::Routines;
    ResumeRoutines(FramePhase::Routines);

    phase_ = FramePhase::LateUpdate;
    ForEachHook(kLateHook, [](Behaviour* b) {
        if (b->started_) b->LateUpdate();
    });

    phase_ = FramePhase::Render;
    if (renderEnabled_)
        for (size_t i = 0; i < renderPasses_.size(); ++i) renderPasses_[i].second();

    phase_ = FramePhase::EndOfFrame;
    ResumeRoutines(FramePhase::EndOfFrame);
    FlushDestroys();
    SceneLoader::ProcessPending();
    for (size_t i = 0; i < endOfFrameHooks_.size(); ++i) endOfFrameHooks_[i]();  // a hook may add hooks
    // Last, so that entries emptied by the destroys, the scene change or a hook leave the lists in
    // this same frame.
    Compact();
    phase_ = FramePhase::Idle;
}

// Time facade --------------------------------------------------------------------------------

double Time::time() { return Engine::Get().time(); }
float Time::deltaTime() { return Engine::Get().deltaTime(); }
double Time::unscaledTime() { return Engine::Get().unscaledTime(); }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
float Time::timeScale() { return Engine::Get().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
uint64_t Time::frameCount() { return Engine::Get().frameCount(); }

}  // namespace platform
