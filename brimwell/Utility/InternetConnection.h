#pragma once
#include <functional>

#include "brimwell/Utility/Singleton.h"
#include "platform/core/Event.h"

namespace Brimwell::Utility {

// Watches connectivity: reports the state when it starts, then checks every second and reports
// a change through `connected` or `disconntected`. A change is recorded only when the callback
// for the new state is set, so one that happens while none is set is reported once it is.
// Reachability is the platform's unless the layer above supplies its own test.
class InternetConnection : public Singleton<InternetConnection> {
    JB_COMPONENT(InternetConnection)
public:
    platform::Action connected;
    platform::Action disconntected;
    bool isConnected = false;

    void Start() override;
    // One check now, as the timer makes every second.
    void Check();
    bool started() const { return started_; }
    // Installs both callbacks and, once the watcher has started, reports the current state
    // through the matching one at once: a game that starts online hears "connected" even when
    // the watcher's first report went to nobody.
    void SetCallbacks(platform::Action onConnected, platform::Action onDisconnected);

    // Replaces the reachability test (null: the platform's).
    static void SetReachabilityTest(std::function<bool()> test);

private:
    void Report();
    bool started_ = false;
};

}  // namespace Brimwell::Utility
