/*
 * Drives the JSON request manager against two local HTTP servers and checks which server a request
 * reaches, what body it carries and in what order the answers come back. The fixture builds one
 * group with three request templates, whose result callbacks append to a shared list that the
 * tests wait on. A request is asked for by group name and request type, and RunUntil then steps
 * frames until its answer is in that list. The server is picked from the group's type string when
 * the request is made, so a test can change that string between two requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/net/JsonRequestGroup.h"
#include "framework/net/JsonRequest_Base.h"
#include "framework/net/JsonServerManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/framework/net/NetFixture.h"
#include "tests/support/LocalHttpServer.h"

using namespace HALCY::Common;
using testing_support::LocalHttpServer;
using Response = LocalHttpServer::Response;
using M = JsonRequest::E_RequestMethod;

namespace {

class RequestGroups : public ::testing::Test, public testing_support::NetFixture {
protected:
    RequestGroups() {
        // The delay keeps /slow busy while a /fast asked for later can overtake it, so the order
        // of the answers tells parallel requests from queued ones.
        api_.Route("/slow", [](auto&) {
            Response r(200, "slow");
            r.delaySeconds = 0.3;
            return r;
        });
        api_.Route("/fast", [](auto&) { return Response(200, "fast"); });
        // Both servers answer /fast, so it is the request count of each server that shows which
        // one was chosen.
        ai_.Route("/fast", [](auto&) { return Response(200, "ai"); });
        manager->SetBaseUrl("API", api_.url(""));
        manager->SetBaseUrl("AI", ai_.url(""));
        group = harness.scene().CreateObject("groups")->AddComponent<JsonRequestGroup>();
        group->data.groupName = "user";
        group->data.serverType = "API";
        // Entry 0 is a slow POST with a body, entry 1 a fast GET, and entry 2 a PUT that the queue
        // test aims at a stopped server.
        group->data.listResJsonEventGroupData.resize(3);
        auto& t = group->data.listResJsonEventGroupData;
        t[0].requestType = "slow";
        t[0].requestMethod = M::POST;
        t[0].messageUrl = "/slow";
        // Values passed with a request overwrite these from the front: "A" and "B" replace "a" and
        // "b", and "c" stays.
        t[0].MessageData = {{"first", "a"}, {"second", "b"}, {"third", "c"}};
        t[1].requestType = "fast";
        t[1].requestMethod = M::GET;
        t[1].messageUrl = "/fast";
        t[2].requestType = "down";
        t[2].requestMethod = M::PUT;
        t[2].messageUrl = "/slow";
        manager->listJsonRequestGroup.push_back(group->gameObject()->GetComponent<JsonRequestGroup>());
        for (auto& tmpl : t) {
            // Success adds the response body and failure adds "error " with the request type, so
            // one list holds both outcomes in order of arrival.
            tmpl.resSuccessEventResult->Add(
                [this](const ResJsonResult& r) { done.push_back(r.strResJsonText); });
            tmpl.resErrorEventResult->Add(
                [this](const ResJsonResult& r) { done.push_back("error " + r.strRequestType); });
        }
    }

    // Base classes are built before members, so the harness already exists when this asks for the
    // manager.
    JsonServerManager* manager = JsonServerManager::Instance();
    LocalHttpServer api_, ai_;
    JsonRequestGroup* group = nullptr;
    std::vector<std::string> done;
};

TEST_F(RequestGroups, ServersAreFoundOrMadeByType) {
    // Setting the URL of a known type updates the entry in place: the pointer stays the same, the
    // count stays at the fixture's two servers, and all five phase addresses change.
    auto api = manager->GetServer("API");
    manager->SetBaseUrl("API", "http://elsewhere");
    ASSERT_EQ(manager->GetListJsonRequest().size(), 2u);
    EXPECT_EQ(manager->GetServer("API"), api);
    for (auto* url : {&api->url_alphaApps, &api->url_betaApps, &api->url_rcApps, &api->url_realApps,
                      &api->url_stressTestApps})
        EXPECT_EQ(*url, "http://elsewhere");
    // An empty type or an empty URL makes no server.
    manager->SetBaseUrl("", "http://x");
    manager->SetBaseUrl("NEW", "");
    EXPECT_EQ(manager->GetListJsonRequest().size(), 2u);
    EXPECT_EQ(manager->GetServer("NEW"), nullptr);

    manager->dicAppKey["k"] = "v";
    // The AI address comes first and the API address second. The call also empties the app keys.
    manager->SetEndPointRes("http://ai", "http://api");
    EXPECT_TRUE(manager->GetDicAppKey().empty());
    EXPECT_EQ(manager->GetServer("AI")->url_realApps, "http://ai");
    EXPECT_EQ(manager->GetServer("API")->url_realApps, "http://api");

    // Whatever the phase was set to, servers use their REAL address.
    api->SetInit("API", "alpha", "beta", "rc", "real", "stress", "");
    manager->e_AppState = JsonServerManager::E_APP_STATE::BETA;
    EXPECT_EQ(manager->GetAppState(), JsonServerManager::E_APP_STATE::REAL);
    EXPECT_EQ(api->GetBaseURL(), "real");
}

TEST_F(RequestGroups, FailedLookupsSendNothing) {
    // Each of the three calls breaks one link of the lookup: the group name, the request type,
    // then the server type.
    EXPECT_EQ(manager->RequestTargetJsonGroup("nobody", "fast"), nullptr);
    EXPECT_EQ(manager->RequestTargetJsonGroup("user", "unknown"), nullptr);
    group->data.serverType = "MISSING";
    EXPECT_EQ(manager->RequestTargetJsonGroup("user", "fast"), nullptr);
    manager->SeMessageData("nobody", "slow", "first", "x");
    // A request sent by mistake gets a few frames to go out before the servers are asked what they
    // saw.
    harness.Step(3);
    EXPECT_TRUE(api_.requests().empty());
    EXPECT_TRUE(ai_.requests().empty());
}

TEST_F(RequestGroups, ValuesFillTheFirstPairsAndStay) {
    testing_support::LogCapture log;
    std::vector<std::string> values{"A", "B"};
    auto record = manager->RequestTargetJsonGroup("user", "slow", &values);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->resJsonResult.strRequestType, "slow");
    EXPECT_EQ(record->eRequestMethod, M::POST);
    EXPECT_TRUE(log.Has("Send Url:" + api_.url("/slow")));
    // The first answer is awaited before a pair is changed, so the change cannot reach the first
    // body.
    ASSERT_TRUE(RunUntil([&] { return done.size() == 1; }));
    manager->SeMessageData("user", "slow", "third", "C");
    // No values are passed here, yet "A" and "B" are sent again, because the earlier values were
    // written into the template.
    manager->RequestTargetJsonGroup("user", "slow");
    ASSERT_TRUE(RunUntil([&] { return done.size() == 2; }));
    auto seen = api_.requests();
    ASSERT_EQ(seen.size(), 2u);
    // Comparing parsed JSON leaves key order and spacing out of the check.
    EXPECT_EQ(nlohmann::json::parse(seen[0].body),
              (nlohmann::json{{"first", "A"}, {"second", "B"}, {"third", "c"}}));
    EXPECT_EQ(nlohmann::json::parse(seen[1].body),
              (nlohmann::json{{"first", "A"}, {"second", "B"}, {"third", "C"}}));
}

TEST_F(RequestGroups, GroupsGoToTheServerOfTheirType) {
    manager->RequestTargetJsonGroup("user", "fast");
    group->data.serverType = "AI";
    manager->RequestTargetJsonGroup("user", "fast");
    ASSERT_TRUE(RunUntil([&] { return done.size() == 2; }));
    EXPECT_EQ(api_.requests().size(), 1u);
    EXPECT_EQ(ai_.requests().size(), 1u);
    EXPECT_EQ(group->data.selectWebServer, manager->GetServer("AI"));
}

TEST_F(RequestGroups, WithoutTheQueueRequestsRunTogether) {
    manager->RequestTargetJsonGroup("user", "slow");
    manager->RequestTargetJsonGroup("user", "fast");
    ASSERT_TRUE(RunUntil([&] { return done.size() == 2; }));
    // "fast" was asked for second; a queue would have given slow, then fast.
    EXPECT_EQ(done, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(RequestGroups, TheQueueRunsOneAtATimeInOrderAndGoesOnAfterAFailure) {
    // Started only to get an address, then stopped, so that requests to that address fail.
    LocalHttpServer gone;
    manager->SetBaseUrl("DOWN", gone.url(""));
    gone.Stop();
    // From here on requests wait in the manager's queue instead of going out at once.
    manager->InitializeJsonServer();
    harness.Step();  // the manager's queue routine starts

    std::vector<size_t> seenWhenDone;
    auto track = [&](JsonRequest::EventData r) {
        // A failed ASSERT returns from this lambda only, which is enough to keep a null record
        // from being used.
        ASSERT_NE(r, nullptr);
        r->resSuccessEvent += [&] { seenWhenDone.push_back(api_.requests().size()); };
        r->resErrorEvent += [&] { seenWhenDone.push_back(api_.requests().size()); };
    };
    track(manager->RequestTargetJsonGroup("user", "slow"));
    // The type can be switched back two lines later, while "down" is still waiting, because its
    // server is already fixed.
    group->data.serverType = "DOWN";
    track(manager->RequestTargetJsonGroup("user", "down"));
    group->data.serverType = "API";
    track(manager->RequestTargetJsonGroup("user", "fast"));
    EXPECT_EQ(manager->coroutines.size(), 3u);
    EXPECT_TRUE(api_.requests().empty());
    ASSERT_TRUE(RunUntil([&] { return done.size() == 3; }));
    EXPECT_EQ(done, (std::vector<std::string>{"slow", "error down", "fast"}));
    // Each request finished before the next one reached the server.
    EXPECT_EQ(seenWhenDone, (std::vector<size_t>{1, 1, 2}));
    EXPECT_TRUE(manager->coroutines.empty() || !manager->coroutines.front().valid());
}

TEST_F(RequestGroups, TheManagerForgetsTheLastRoomWhenItStarts) {
    platform::PlayerPrefs::SetString(JsonServerManager::lastLoadedRoomPath, "room");
    platform::PlayerPrefs::SetString(JsonServerManager::lastLoadedStorePath, "store");
    platform::PlayerPrefs::SetString(JsonServerManager::lastLoadedStoreID, "id");
    // The keys are written before the manager's first frame, and that frame removes the two paths
    // but keeps the store ID.
    harness.Step();
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(JsonServerManager::lastLoadedRoomPath));
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(JsonServerManager::lastLoadedStorePath));
    EXPECT_TRUE(platform::PlayerPrefs::HasKey(JsonServerManager::lastLoadedStoreID));
    platform::PlayerPrefs::DeleteKey(JsonServerManager::lastLoadedStoreID);
}

TEST_F(RequestGroups, TheSampleClientPutsTheSampleAccount) {
    LocalHttpServer ingame;
    ingame.Route("/ranking/simple/myscore/u1", [](auto&) { return Response(200, "saved"); });
    manager->SetBaseUrl("INGAME", ingame.url(""));
    // The ID must be in place before the sample client's first frame, as its address ends in it.
    manager->GetServer("INGAME")->url_ID = "u1";
    auto* sample = harness.scene().CreateObject("sample")->AddComponent<JsonRequest_Base>();
    harness.Step();
    EXPECT_EQ(sample->GetUrlBase(), ingame.url("/ranking/simple/myscore/u1"));
    testing_support::LogCapture log;
    sample->RequestBase("name", "jp", 10, 1);
    // The sample client's answer shows up in the log, so the test waits for the response body
    // there.
    ASSERT_TRUE(RunUntil([&] { return log.Has("saved"); }));
    auto seen = ingame.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(nlohmann::json::parse(seen[0].body), (nlohmann::json{{"accountid", "ztij_vnoxlzc_58"}}));
}

}  // namespace
