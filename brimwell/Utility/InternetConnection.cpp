/*
 * Passes the current reachability, the last recorded state and both callbacks to the platform's
 * connectivity helpers, which do the reporting. Start reports once and then sets the repeating
 * check.
 */
#include "brimwell/Utility/InternetConnection.h"

#include "platform/device/Connectivity.h"
#include "platform/device/Device.h"

namespace Brimwell::Utility {
namespace {
std::function<bool()>& ReachabilityTest() {
    static std::function<bool()> test;
    return test;
}
bool Reachable() {
    // The replacement test is looked up on every call, so a change takes effect at the next check.
    return ReachabilityTest() ? ReachabilityTest()() : platform::Device::IsInternetReachable();
}
}  // namespace

void InternetConnection::SetReachabilityTest(std::function<bool()> test) {
    ReachabilityTest() = std::move(test);
}

void InternetConnection::Report() {
    platform::connectivity::Report(Reachable(), isConnected, connected, disconntected);
}

void InternetConnection::Start() {
    started_ = true;
    Report();
    InvokeRepeating("Check", 1, 1, [this] { Check(); });
}

void InternetConnection::SetCallbacks(platform::Action onConnected, platform::Action onDisconnected) {
    connected = std::move(onConnected);
    disconntected = std::move(onDisconnected);
    if (started_) Report();
}

void InternetConnection::Check() {
    // Before Start has run, a check does nothing.
    if (started_) platform::connectivity::Check(Reachable(), isConnected, connected, disconntected);
}

}  // namespace Brimwell::Utility
