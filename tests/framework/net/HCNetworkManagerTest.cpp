/*
 * Runs the network manager, its HTTP module and the connectivity watcher inside the test harness.
 * The HTTP test talks to a local server and notes each callback as a string, so one vector shows
 * both content and order. Callbacks arrive while the fixture runs the engine, which is why each
 * request is followed by RunUntil, and RunFor gives unwanted callbacks time to appear. The watcher
 * test overrides the device's reachability instead of touching a real network.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/net/HCHttpNetworkModule.h"
#include "framework/net/HCInternetConnection.h"
#include "framework/net/HCNetworkManager.h"
#include "framework/net/HCWebSocketNonWebGL.h"
#include "framework/net/HCWsNetworkModule.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/framework/net/NetFixture.h"
#include "tests/support/LocalHttpServer.h"

using namespace HALCY::Common;
using testing_support::LocalHttpServer;

namespace {

class NetworkModules : public ::testing::Test, public testing_support::NetFixture {};

TEST_F(NetworkModules, ModulesAreMadeInOrderAndFoundByName) {
    // Must exist before InitNetworkManager, since only lines logged during its lifetime are kept.
    testing_support::LogCapture log;
    HCNetworkManager* manager = HCNetworkManager::Instance();
    manager->InitNetworkManager();
    ASSERT_EQ(manager->networkModules.size(), 3u);
    std::vector<std::string> names, objects;
    for (auto& m : manager->networkModules) {
        names.push_back(m->GetName());
        objects.push_back(m->gameObject()->name);
        EXPECT_EQ(m->gameObject()->parent(), manager->gameObject());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"http", "tcp", "ws"}));
    EXPECT_EQ(objects,
              (std::vector<std::string>{"HCHttpNetworkModule", "HCTcpNetworkModule", "HCWsNetworkModule"}));
    EXPECT_TRUE(log.Has("initializing network..."));
    EXPECT_TRUE(log.Has("added 3 modules."));
    // The cast gives null both for an unknown name and for a module of another type, so the next
    // assertion covers both.
    auto* ws = dynamic_cast<HCWsNetworkModule*>(manager->Require("ws"));
    ASSERT_NE(ws, nullptr);
    ASSERT_NE(ws->websocket.get(), nullptr);
    EXPECT_EQ(ws->websocket->gameObject()->name, "HCWebSocketNonWebGL");
    EXPECT_EQ(manager->Require("udp"), nullptr);
    manager->ShutdownNetworkManager();
    EXPECT_TRUE(log.Has("shutdowning network..."));
}

TEST_F(NetworkModules, TheHttpModuleReportsOutcomes) {
    LocalHttpServer server;
    server.Route("/ok",
                 [](auto& r) { return LocalHttpServer::Response(200, "got " + r.method + " " + r.body); });
    // A 204 reply has no body; the test expects neither callback for it.
    server.Route("/empty", [](auto&) { return LocalHttpServer::Response(204, ""); });
    server.Route("/bad", [](auto&) { return LocalHttpServer::Response(400, "no"); });
    HCNetworkManager* manager = HCNetworkManager::Instance();
    manager->InitNetworkManager();
    HCINetworkModule* http = manager->Require("http");
    std::vector<std::string> heard;
    auto d = std::make_shared<HCNetworkEventDelegate>();
    d->onHttpSuccess = [&](const std::string& method, const std::string& data) {
        heard.push_back(method + ": " + data);
    };
    d->onHttpError = [&](int64_t code, const std::string& err) {
        heard.push_back(std::to_string(code) + ": " + err);
    };
    http->AddDelegates(d);
    http->Post(server.url("/ok"), R"({"a":1})");
    // Waiting here puts the POST first, both in heard and in the server's request list.
    ASSERT_TRUE(RunUntil([&] { return heard.size() == 1; }));
    http->Get(server.url("/empty"));
    http->Patch(server.url("/bad"), "{}");
    // Two requests are under way but only one more entry is due: the 400 from the PATCH.
    ASSERT_TRUE(RunUntil([&] { return heard.size() == 2; }));
    // Leaves time for a late callback from the 204, which would make heard three entries long.
    RunFor(0.2);
    EXPECT_EQ(heard, (std::vector<std::string>{R"(POST: got POST {"a":1})", "400: no"}));
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].header("accept"), "*/*");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    // GET and PATCH were started without a wait between them, so the GET is found by its method
    // and not by its index.
    for (auto& r : seen)
        if (r.method == "GET") {
            EXPECT_EQ(r.header("Content-Type"), "");
        }

    http->RemoveDelegates();
    http->Get(server.url("/ok"));
    // The server's count proves that the request went out, so the unchanged size of heard below is
    // due to the removed delegates and not to a request that was never sent.
    ASSERT_TRUE(RunUntil([&] { return server.requests().size() == 4; }));
    RunFor(0.2);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(NetworkModules, TheConnectivityWatcherReportsChangesOnceACallbackIsSet) {
    platform::Device::OverrideReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* watcher = harness.scene().CreateObject("watch")->AddComponent<HCInternetConnection>();
    std::vector<std::string> heard;
    watcher->connected = [&] { heard.push_back("connected"); };
    harness.Step();
    EXPECT_TRUE(watcher->isConnected);
    platform::Device::OverrideReachability(platform::NetworkReachability::NotReachable);
    harness.StepSeconds(1.1);
    EXPECT_TRUE(watcher->isConnected);  // no callback for the new state yet
    // Reachability is not changed again: the state that was passed over above is taken up as soon
    // as its callback exists.
    watcher->disconntected = [&] { heard.push_back("disconnected"); };
    harness.StepSeconds(1.1);
    EXPECT_FALSE(watcher->isConnected);
    EXPECT_EQ(heard, (std::vector<std::string>{"connected", "disconnected"}));
    // The override is set through a static call and belongs to no object of this test, so it is
    // lifted here to keep it from reaching later tests.
    platform::Device::OverrideReachability(std::nullopt);
}

}  // namespace
