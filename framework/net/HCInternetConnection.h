#pragma once
#include <functional>

#include "framework/HCSingleton.h"

namespace HALCY::Common {

// Watches the device's reachability: reports the state at start, then checks every second. A
// change is recorded only when the callback for the new state is set, so a change made while
// none is set is reported once one is.
class HCInternetConnection : public HCSingleton<HCInternetConnection> {
    JB_COMPONENT(HCInternetConnection)

public:
    std::function<void()> connected, disconntected;
    bool isConnected = false;

    void Start() override;
    // Installs both callbacks and, once started, reports the current state through the matching
    // one at once, so a watcher that started before anyone listened is still heard.
    void SetCallbacks(std::function<void()> onConnected, std::function<void()> onDisconnected);

private:
    void Report();
    void Check();
    bool started_ = false;
};

}  // namespace HALCY::Common
