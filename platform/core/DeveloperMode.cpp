/*
 * Keeps one process-wide atomic flag; its first use, whether read or write, also registers the
 * reset that clears it when the engine ends.
 */
#include "platform/core/DeveloperMode.h"

#include <atomic>

#include "platform/core/RunState.h"

namespace platform {
namespace {

std::atomic<bool>& Flag() {
    static std::atomic<bool> on{false};
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { on = false; });
    return on;
}

}  // namespace

bool DeveloperMode::enabled() { return Flag(); }
void DeveloperMode::SetEnabled(bool on) { Flag() = on; }

}  // namespace platform
