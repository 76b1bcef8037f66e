#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class Behaviour;
class Scene;
class SceneObject;
class Component;

enum class FramePhase { Idle, Events, Fixed, Update, Routines, LateUpdate, Render, EndOfFrame };

// The frame loop and the runtime state behind it. One engine runs at a time; tests make their own.
// When the last engine ends, the process-wide state of the run (input, screen, device overrides,
// resources, scene registry, store, audio, display, log listeners added during the run, the
// singletons' quitting flags...) is put back (see RunState.h): the next engine starts clean.
//
// Frame order:
//  1. events (the event pump), 2. fixed steps at 60 Hz: FixedUpdate, scene systems (physics and
//  its contact dispatch), WaitFixedStep routines, 3. Start then Update, 4. routines and delayed
//  calls that are due, in scheduling order, 5. LateUpdate, 6. render passes by order then OnGUI,
//  7. WaitEndOfFrame routines, deferred destroys, scene activation.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    void RunFrame();

    // Time of the current frame.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return inFixed_ ? fixedDelta_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frame_; }
    uint64_t fixedStepCount() const { return fixedSteps_; }
    FramePhase phase() const { return phase_; }

    // Scenes.
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> scenes() const;  // loaded scenes then the persistent one
    Scene* activeScene() const;
    void SetActiveScene(Scene* s) { active_ = s; }

    // Hooks set by the layers that own them.
    void SetEventPump(std::function<void()> pump) { eventPump_ = std::move(pump); }
    void AddRenderPass(int order, std::function<void()> pass);
    void AddEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }
    // Whether frames run their render passes (on by default; headless runs draw only what they keep).
    void SetRenderEnabled(bool enabled) { renderEnabled_ = enabled; }
    bool renderEnabled() const { return renderEnabled_; }

    // OnGUI of every started behaviour; the immediate-mode GUI pass calls it inside its frame.
    void DispatchOnGUI();

    // Application notifications, sent to every live behaviour.
    void SendApplicationPause(bool paused);   // only on a change
    void SendApplicationFocus(bool focused);  // only on a change; the window starts focused
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class Behaviour;
    friend class SceneObject;
    friend struct SceneActivation;
    friend void Destroy(SceneObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(Component*);

    struct Scheduled;
    void RegisterLive(Behaviour* b);
    void StartRoutine(Behaviour* owner, std::string name, Routine r);
    void StopRoutines(const Behaviour* owner, const std::string* name);
    bool HasRoutine(const Behaviour* owner, const std::string& name) const;
    void AddInvoke(Behaviour* owner, std::string name, float delay, float period, std::function<void()> fn);
    void CancelInvokes(const Behaviour* owner, const std::string* name);
    bool HasInvoke(const Behaviour* owner, const std::string* name) const;
    void ForgetOwner(const Behaviour* owner);
    void QueueDestroy(Handle h);
    void AddScene(std::unique_ptr<Scene> s);
    void RemoveScene(Scene* s);

    static void NoteLeft();  // a component stopped being live: the lists are pruned at the frame's end
    void RunStarts();
    template <class F>
    void ForEachLive(F&& f);
    // Live behaviours that may have the hook (Behaviour::kNoFixedUpdate << hook marks those that have not).
    enum Hook { kFixedHook, kUpdateHook, kLateHook, kHookCount };
    template <class F>
    void ForEachHook(Hook hook, F&& f);
    void ResumeRoutines(FramePhase phase);
    bool Resume(Scheduled& e, FramePhase phase);
    void FlushDestroys();
    void Compact();

    std::unique_ptr<Clock> clock_;
    double lastFrameTime_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    float deltaTime_ = 0, unscaledDelta_ = 0, fixedDelta_ = 1.0f / 60.0f;
    float timeScale_ = 1;
    double accumulator_ = 0;
    bool inFixed_ = false;
    uint64_t frame_ = 0, fixedSteps_ = 0, sequence_ = 0;
    FramePhase phase_ = FramePhase::Idle;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool renderEnabled_ = true;

    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<Ref<Behaviour>> live_;
    std::array<std::vector<Ref<Behaviour>>, kHookCount> hooks_;  // subsets of live_, in its order
    bool startsPending_ = false;  // a live behaviour may still wait for its Start
    bool pruneDue_ = false;       // live_ or hooks_ hold entries that are gone, inactive or hookless
    std::vector<std::unique_ptr<Scheduled>> scheduled_;
    std::vector<Handle> destroyQueue_;
    std::function<void()> eventPump_;
    std::vector<std::pair<int, std::function<void()>>> renderPasses_;
    std::vector<std::function<void()>> endOfFrameHooks_;
    Engine* previous_ = nullptr;
    int firstListener_ = 0;  // log listeners from this id on were added during the run
};

}  // namespace platform
