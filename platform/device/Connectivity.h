#pragma once
#include "platform/core/Event.h"

namespace platform {

// The rules both connectivity watchers keep over their state and callbacks.
namespace connectivity {

// The state as it is now: records it and tells the matching callback, if set.
void Report(bool reachable, bool& isConnected, const Action& connected, const Action& disconnected);

// A change against the recorded state. It is recorded only when the callback for the new state
// is set, so a change that nobody hears is reported once somebody listens.
void Check(bool reachable, bool& isConnected, const Action& connected, const Action& disconnected);

}  // namespace connectivity
}  // namespace platform
