#pragma once
#include "framework/HCSingleton.h"
#include "platform/core/Event.h"

namespace HALCY::Common {

// Watches the device's reachability: reports the state at start, then checks every second. A
// change is recorded only when the callback for the new state is set, so a change made while
// none is set is reported once one is.
class HCInternetConnection : public HCSingleton<HCInternetConnection> {
    JB_COMPONENT(HCInternetConnection)

public:
    platform::Action connected, disconntected;
    bool isConnected = false;

    void Start() override;
    // Installs both callbacks and, once started, reports the current state through the matching
    // one at once, so a watcher that started before anyone listened is still heard.
    void SetCallbacks(platform::Action onConnected, platform::Action onDisconnected);

private:
    void Report();
    void Check();
    bool started_ = false;
};

}  // namespace HALCY::Common
