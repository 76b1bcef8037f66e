/*
 * Applies a reachability reading to the caller's flag and callbacks; it keeps no state of its own.
 */
#include "platform/device/Connectivity.h"

namespace platform::connectivity {

void Report(bool reachable, bool& isConnected, const Action& connected, const Action& disconnected) {
    isConnected = reachable;
    if (isConnected && connected) connected();
    if (!isConnected && disconnected) disconnected();
}

void Check(bool reachable, bool& isConnected, const Action& connected, const Action& disconnected) {
    if (reachable && !isConnected && connected) {
        // The callback runs before the flag changes, so it still sees the old state; in Report it
        // sees the new one.
        connected();
        isConnected = true;
    } else if (!reachable && isConnected && disconnected) {
        disconnected();
        isConnected = false;
    }
}

}  // namespace platform::connectivity
