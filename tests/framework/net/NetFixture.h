#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "framework/log/HCConfigSystem.h"
#include "tests/support/Harness.h"

namespace testing_support {

// An engine on the manual clock with the framework's log let through, and frames run against
// real time until a condition holds.
class NetFixture {
public:
    NetFixture() { HALCY::Common::HCConfigSystem::Instance()->logLevel.Set("2", false); }

    // Frames until done() holds, for at most `seconds` of real time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames for `seconds` of real time.
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    Harness harness;
};

}  // namespace testing_support
