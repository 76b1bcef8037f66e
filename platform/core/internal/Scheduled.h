#pragma once
// A routine or delayed call waiting in the engine's schedule; shared by the engine's definition files.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

// Game and real times compare with this slack so a wait of exactly N frames ends on frame N.
inline constexpr double kTimeEpsilon = 1e-7;

struct Engine::Scheduled {
    uint64_t sequence = 0;
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;
    std::string name;
    Routine::Handle routine;  // owned; empty for a delayed call
    std::function<void()> fn;
    double due = 0;
    float period = -1;
    uint64_t scheduledFrame = 0;
    bool dead = false;
    bool running = false;

    void Kill() {
        dead = true;
        if (routine && !running) std::exchange(routine, {}).destroy();
    }
    ~Scheduled() {
        if (routine) routine.destroy();
    }
};

}  // namespace platform
