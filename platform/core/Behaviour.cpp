/*
 * Forwards routines and delayed calls to the engine, which keeps them under this component's
 * pointer; nothing is stored here. The stop and cancel calls share one engine function each, where
 * a null name pointer selects everything the component has.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

namespace platform {

Behaviour::~Behaviour() = default;

void Behaviour::StartRoutine(std::string name, Routine routine) {
    Engine::Get().StartRoutine(this, std::move(name), std::move(routine));
}
void Behaviour::StopRoutine(const std::string& name) {
    // Stopping does nothing when no engine exists, so it does not call Get then. An empty name is
    // still a name here, the one unnamed routines get.
    if (Engine::Exists()) Engine::Get().StopRoutines(this, &name);
}
void Behaviour::StopAllRoutines() {
    if (Engine::Exists()) Engine::Get().StopRoutines(this, nullptr);
}
bool Behaviour::IsRoutineRunning(const std::string& name) const {
    return Engine::Get().HasRoutine(this, name);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    // A period of -1 marks a call that does not repeat.
    Engine::Get().AddInvoke(this, std::move(name), delay, -1, std::move(fn));
}
void Behaviour::InvokeRepeating(std::string name, float delay, float period, std::function<void()> fn) {
    Engine::Get().AddInvoke(this, std::move(name), delay, period, std::move(fn));
}
void Behaviour::CancelInvoke(const std::string& name) { Engine::Get().CancelInvokes(this, &name); }
void Behaviour::CancelInvoke() { Engine::Get().CancelInvokes(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return Engine::Get().HasInvoke(this, &name); }
bool Behaviour::IsInvoking() const { return Engine::Get().HasInvoke(this, nullptr); }

}  // namespace platform
