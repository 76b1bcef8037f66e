#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace platform {

class Collider;

// A component with per-frame hooks, routines and delayed calls. Routines stop when the object is
// deactivated or destroyed; delayed calls stop when it is destroyed or cancelled by name.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o) {}  // run-time state is not copied
    ~Behaviour() override;

    virtual void Start() {}
    // Reaching these means the class has none of its own: the frame loop stops calling them.
    virtual void FixedUpdate() { noHooks_ |= kNoFixedUpdate; }
    virtual void Update() { noHooks_ |= kNoUpdate; }
    virtual void LateUpdate() { noHooks_ |= kNoLateUpdate; }
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Runs the routine up to its first wait at once, then from the frame loop.
    void StartRoutine(std::string name, Routine routine);
    void StartRoutine(Routine routine) { StartRoutine("", std::move(routine)); }
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float period, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    bool started() const { return started_; }

private:
    friend class Engine;
    static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
    bool started_ = false;
    bool registered_ = false;
    uint8_t noHooks_ = 0;
};

}  // namespace platform
