#pragma once
#include <functional>
#include <memory>

namespace platform {

class Engine;

// Runs a function at the end of every frame of the engine that is current when Ensure is called,
// hooking each new engine once (tests make many). For services that live outside any scene.
class EndOfFrameHook {
public:
    explicit EndOfFrameHook(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Hooks into the current engine unless already hooked there; nothing without an engine.
    void Ensure();

private:
    std::function<void()> fn_;
    Engine* hooked_ = nullptr;
    std::weak_ptr<int> token_;  // expires with the engine that holds the hook
};

}  // namespace platform
