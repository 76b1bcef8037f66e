#pragma once
#include <cstdint>

namespace platform {

// Times of the running engine's current frame, in seconds.
class Time {
public:
    static constexpr float fixedDeltaTime = 1.0f / 60.0f;
    static double time();      // scaled game time
    static float deltaTime();  // scaled; fixedDeltaTime inside FixedUpdate
    static double unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

}  // namespace platform
