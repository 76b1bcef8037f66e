#pragma once
#include <chrono>

namespace platform {

// Source of frame times in seconds. The frame loop asks it once per frame.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NextFrameTime() = 0;
};

// Follows the monotonic clock.
class RealClock final : public Clock {
public:
    double NextFrameTime() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Advances by a fixed step per frame, so timing rules are exact in tests and headless runs.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextFrameTime() override { return static_cast<double>(++frames_) * step_; }
    double step() const { return step_; }

private:
    double step_;
    long long frames_ = 0;
};

}  // namespace platform
