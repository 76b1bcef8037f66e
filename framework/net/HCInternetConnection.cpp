#include "framework/net/HCInternetConnection.h"

#include "platform/device/Device.h"

namespace HALCY::Common {

void HCInternetConnection::Report() {
    isConnected = platform::Device::IsInternetReachable();
    if (isConnected && connected) connected();
    if (!isConnected && disconntected) disconntected();
}

void HCInternetConnection::Start() {
    started_ = true;
    Report();
    InvokeRepeating("Check", 1, 1, [this] { Check(); });
}

void HCInternetConnection::SetCallbacks(std::function<void()> onConnected,
                                        std::function<void()> onDisconnected) {
    connected = std::move(onConnected);
    disconntected = std::move(onDisconnected);
    if (started_) Report();
}

void HCInternetConnection::Check() {
    bool reachable = platform::Device::IsInternetReachable();
    if (reachable && !isConnected && connected) {
        connected();
        isConnected = true;
    } else if (!reachable && isConnected && disconntected) {
        disconntected();
        isConnected = false;
    }
}

}  // namespace HALCY::Common
