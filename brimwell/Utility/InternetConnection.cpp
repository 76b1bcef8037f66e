#include "brimwell/Utility/InternetConnection.h"

#include "platform/device/Device.h"

namespace Brimwell::Utility {
namespace {
std::function<bool()>& ReachabilityTest() {
    static std::function<bool()> test;
    return test;
}
bool Reachable() {
    if (ReachabilityTest()) return ReachabilityTest()();
    return platform::Device::internetReachability() != platform::NetworkReachability::NotReachable;
}
}  // namespace

void InternetConnection::SetReachabilityTest(std::function<bool()> test) {
    ReachabilityTest() = std::move(test);
}

void InternetConnection::Start() {
    started_ = true;
    isConnected = Reachable();
    if (isConnected && connected) connected();
    if (!isConnected && disconntected) disconntected();
    InvokeRepeating("Check", 1, 1, [this] { Check(); });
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
