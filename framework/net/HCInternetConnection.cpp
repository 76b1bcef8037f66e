#include "framework/net/HCInternetConnection.h"

#include "platform/device/Device.h"

namespace HALCY::Common {
namespace {

bool Reachable() {
    return platform::Device::internetReachability() != platform::NetworkReachability::NotReachable;
}

}  // namespace

void HCInternetConnection::Start() {
    isConnected = Reachable();
    if (isConnected && connected) connected();
    if (!isConnected && disconntected) disconntected();
    InvokeRepeating("Check", 1, 1, [this] { Check(); });
}

void HCInternetConnection::Check() {
    bool reachable = Reachable();
    if (reachable && !isConnected && connected) {
        connected();
        isConnected = true;
    } else if (!reachable && isConnected && disconntected) {
        disconntected();
        isConnected = false;
    }
}

}  // namespace HALCY::Common
