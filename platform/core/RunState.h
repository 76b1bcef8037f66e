#pragma once
#include <functional>

namespace platform {

// Process-wide state that belongs to an engine run (input, the store, the registries, flags of
// the layers above) registers once how to put itself back. When the last running engine ends,
// after its scenes are gone, every reset runs, the latest registered first, so that the next
// engine in the process starts as the first one did.
//
// Returns true, to initialise the function-local static that makes the registration happen once:
//     [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { ... });
bool ResetWhenEngineEnds(std::function<void()> reset);

namespace detail {
// Called by the engine as it ends.
void RunEngineEndResets();
}  // namespace detail

}  // namespace platform
