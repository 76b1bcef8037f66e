#include "brimwell/Utility/InternetConnection.h"

#include "platform/device/Device.h"

namespace Brimwell::Utility {
namespace {
std::function<bool()>& ReachabilityTest() {
    static std::function<bool()> test;
    return test;
}
bool Reachable() {
    return ReachabilityTest() ? ReachabilityTest()() : platform::Device::IsInternetReachable();
}
}  // namespace

void InternetConnection::SetReachabilityTest(std::function<bool()> test) {
    ReachabilityTest() = std::move(test);
}

void InternetConnection::Report() {
    isConnected = Reachable();
    if (isConnected && connected) connected();
    if (!isConnected && disconntected) disconntected();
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
    if (!started_) return;
    bool reachable = Reachable();
    if (reachable && !isConnected && connected) {
        connected();
        isConnected = true;
    } else if (!reachable && isConnected && disconntected) {
        disconntected();
        isConnected = false;
    }
}

}  // namespace Brimwell::Utility
