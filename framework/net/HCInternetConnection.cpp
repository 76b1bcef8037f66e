/*
 * Passes the device's reachability, the last recorded state and the two callbacks to the
 * platform's connectivity helpers, once at start and then on a timer.
 */
#include "framework/net/HCInternetConnection.h"

#include "platform/device/Connectivity.h"
#include "platform/device/Device.h"

namespace HALCY::Common {

void HCInternetConnection::Report() {
    platform::connectivity::Report(platform::Device::IsInternetReachable(), isConnected, connected,
                                   disconntected);
}

void HCInternetConnection::Start() {
    started_ = true;
    Report();
    // The first check comes one second after the report above.
    InvokeRepeating("Check", 1, 1, [this] { Check(); });
}

void HCInternetConnection::SetCallbacks(platform::Action onConnected, platform::Action onDisconnected) {
    connected = std::move(onConnected);
    disconntected = std::move(onDisconnected);
    // Before Start nothing is reported here; Start does it with these callbacks.
    if (started_) Report();
}

void HCInternetConnection::Check() {
    platform::connectivity::Check(platform::Device::IsInternetReachable(), isConnected, connected,
                                  disconntected);
}

}  // namespace HALCY::Common
