// Both connectivity watchers (the game's and the framework's twin): callbacks installed after the
// watcher started hear the current state once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimwell/Utility/InternetConnection.h"
#include "framework/net/HCInternetConnection.h"
#include "platform/device/Device.h"
#include "tests/support/Harness.h"

using platform::Device;
using platform::NetworkReachability;

namespace {

template <class Watcher>
class ConnectivityWatchers : public ::testing::Test {};
using WatcherTypes =
    ::testing::Types<Brimwell::Utility::InternetConnection, HALCY::Common::HCInternetConnection>;
TYPED_TEST_SUITE(ConnectivityWatchers, WatcherTypes);

TYPED_TEST(ConnectivityWatchers, CallbacksSetAfterStartHearTheCurrentStateOnceThenChanges) {
    // The two passes are mirror images: the state at start and the later change are opposite in
    // each.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "started online" : "started offline");
        testing_support::Harness harness;
        // Set before the watcher is created, so its first look already meets this state.
        Device::OverrideReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                            : NetworkReachability::NotReachable);
        auto* watcher = harness.scene().CreateObject("watch")->AddComponent<TypeParam>();
        harness.Step();  // started, with nobody listening
        std::vector<std::string> heard;
        watcher->SetCallbacks([&] { heard.push_back("connected"); },
                              [&] { heard.push_back("disconnected"); });
        // SetCallbacks itself reports here, with no frame in between, because the state was found
        // before there was a listener.
        EXPECT_EQ(heard, std::vector<std::string>{online ? "connected" : "disconnected"});
        EXPECT_EQ(watcher->isConnected, online);

        // Longer than the 1.1 seconds that suffice for a change below, so a repeated report would
        // show up.
        harness.StepSeconds(2.5);
        EXPECT_EQ(heard.size(), 1u) << "no change, no report";
        // Carrier data counts as connected just as the local network does.
        Device::OverrideReachability(online ? NetworkReachability::NotReachable
                                            : NetworkReachability::ReachableViaCarrierDataNetwork);
        harness.StepSeconds(1.1);
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[1], online ? "disconnected" : "connected");
    }
}

TYPED_TEST(ConnectivityWatchers, CallbacksSetBeforeStartHearTheStateAtStartOnly) {
    testing_support::Harness harness;
    Device::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* watcher = harness.scene().CreateObject("watch")->AddComponent<TypeParam>();
    int connected = 0;
    // The disconnected callback is left empty; the state is online throughout, so it has no turn.
    watcher->SetCallbacks([&] { ++connected; }, {});
    EXPECT_EQ(connected, 0) << "not started yet";
    harness.StepSeconds(1.5);
    // One report, not two: the state at start goes out once, and the time after it brings no
    // change.
    EXPECT_EQ(connected, 1);
}

}  // namespace
