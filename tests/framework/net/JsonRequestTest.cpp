/*
 * Sends REST requests through JsonRequest to a local server and checks both sides: what the
 * caller's record reports and what the server received. A record made by Record() writes two
 * entries into events for each outcome, and Finished() waits for that pair, so tests send one
 * request at a time and clear events in between. Requests refused before sending still end in an
 * error for the caller, and the server's request list proves that nothing went out. The api's
 * per-method lists hold records in progress and must be empty once the outcome is told.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/net/JsonRequest.h"
#include "framework/net/JsonServerManager.h"
#include "tests/framework/net/NetFixture.h"
#include "tests/support/LocalHttpServer.h"

using namespace HALCY::Common;
using testing_support::LocalHttpServer;
using Response = LocalHttpServer::Response;

namespace {

class RestEngine : public ::testing::Test, public testing_support::NetFixture {
protected:
    RestEngine() {
        server_.Route("/ok", [](auto&) { return Response(200, R"({"a":1})"); });
        // The three bad-request bodies carry the code as a numeric string, as a number and as text
        // that is no number; the last must give -1 and still keep its message.
        server_.Route("/bad-number", [](auto&) { return Response(400, R"({"code":"12","message":"bad"})"); });
        server_.Route("/bad-int", [](auto&) { return Response(400, R"({"code":7,"message":"seven"})"); });
        server_.Route("/bad-text", [](auto&) { return Response(400, R"({"code":"x12","message":"m"})"); });
        server_.Route("/bad-garbage", [](auto&) { return Response(400, "not json {"); });
        server_.Route("/unauthorized", [](auto&) { return Response(401, "{}"); });
        server_.Route("/forbidden", [](auto&) { return Response(403, "{}"); });
        server_.Route("/fail", [](auto&) { return Response(500, "oops"); });
        server_.Route("/slow", [](auto&) {
            Response r(200, "late");
            // Longer than the 1 s limit set by the time-out test, so that the limit ends the
            // request first.
            r.delaySeconds = 3;
            return r;
        });
        // The last argument is the id that requests append to the address when their second
        // argument is true.
        api->SetInit("API", "", "", "", server_.url(""), "", "ID7");
    }

    // A record that counts its outcome in the order the events come.
    JsonRequest::EventData Record() {
        // The plain event fires before the one with the result, so a success with body X leaves
        // "success" and then "success:X".
        auto r = std::make_shared<ResJsonEventData>();
        r->resSuccessEvent += [this] { events.push_back("success"); };
        r->resSuccessEventResult->Add(
            [this](const ResJsonResult& x) { events.push_back("success:" + x.strResJsonText); });
        r->resErrorEvent += [this] { events.push_back("error"); };
        r->resErrorEventResult->Add(
            [this](const ResJsonResult& x) { events.push_back("error:" + x.strResJsonText); });
        return r;
    }
    bool Finished() {
        // Two entries are the full outcome of one record. Entries left from an earlier request
        // would make this return at once.
        return RunUntil([this] { return events.size() >= 2; });
    }

    LocalHttpServer server_;
    std::shared_ptr<JsonRequest> api = std::make_shared<JsonRequest>();
    std::vector<std::string> events;
};

TEST_F(RestEngine, StatusesAreClassifiedForTheCaller) {
    struct Case {
        const char* path;
        bool success;
        bool expired, profile, bad;
        int code;
        const char* message;
    };
    // A code of -1 and an empty message are what a caller gets when the reply offers none.
    // "/missing" has no route and, like "/fail", must count as a plain error with none of the
    // three flags set.
    const Case cases[] = {
        {"/ok", true, false, false, false, -1, ""},
        {"/bad-number", false, false, false, true, 12, "bad"},
        {"/bad-int", false, false, false, true, 7, "seven"},
        {"/bad-text", false, false, false, true, -1, "m"},
        {"/bad-garbage", false, false, false, true, -1, ""},
        {"/unauthorized", false, true, false, false, -1, ""},
        {"/forbidden", false, false, true, false, -1, ""},
        {"/missing", false, false, false, false, -1, ""},
        {"/fail", false, false, false, false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        events.clear();
        auto record = Record();
        api->RequestGet(api->GetBaseURL() + c.path, false, {}, record);
        ASSERT_TRUE(Finished());
        std::string body = record->resJsonResult.strResJsonText;
        EXPECT_EQ(events, (std::vector<std::string>{c.success ? "success" : "error",
                                                    (c.success ? "success:" : "error:") + body}));
        EXPECT_EQ(record->IsAceessTokenExpired(), c.expired);
        EXPECT_EQ(record->IsProfileTokenUnvalid(), c.profile);
        // Start values that no case expects: they show that IsBadRequest writes both outputs even
        // when it returns false.
        int code = 99;
        std::string message = "stale";
        EXPECT_EQ(record->IsBadRequest(code, message), c.bad);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(api->listRes_Get_JsonEventData.empty());
    }
}

TEST_F(RestEngine, RefusedPortAndTimeOutEndAsErrors) {
    // Starting a server and stopping it again yields a port where nothing listens, so the
    // connection is refused.
    LocalHttpServer gone;
    std::string refused = gone.url("/ok");
    gone.Stop();
    auto record = Record();
    api->RequestPost(refused, false, std::string("{}"), record);
    // Checked before the engine runs on: the record is listed within the call itself.
    EXPECT_EQ(api->listRes_Post_JsonEventData.size(), 1u);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(events, (std::vector<std::string>{"error", "error:"}));
    EXPECT_TRUE(api->listRes_Post_JsonEventData.empty());
    // 0 means that no HTTP status was received, unlike an error reply from a server.
    EXPECT_EQ(record->m_WebRequest->responseCode(), 0);

    events.clear();
    record = Record();
    record->TimeOut = 1;
    auto start = std::chrono::steady_clock::now();
    api->RequestGet(server_.url("/slow"), false, {}, record);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(events[0], "error");
    // The server answers after 3 s, so ending before 2.9 s shows that the 1 s limit was the cause.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
}

TEST_F(RestEngine, TimeOutsComeFromTheManagerAndTheRecord) {
    struct Case {
        bool timeOutOn;
        int recordTimeOut;
        int expected;
    };
    // The record's own value wins, with or without the manager's switch: 10 and 5. With 0 in the
    // record, the switch decides between 60 and no limit (0).
    for (Case c : {Case{false, 0, 0}, Case{true, 0, 60}, Case{true, 10, 10}, Case{false, 5, 5}}) {
        // The manager is a shared instance, so the value outlives this test; the last case leaves
        // it false.
        JsonServerManager::Instance()->TimeOutOn = c.timeOutOn;
        auto request = std::make_shared<platform::WebRequest>(server_.url("/ok"));
        auto record = std::make_shared<ResJsonEventData>();
        record->TimeOut = c.recordTimeOut;
        ASSERT_TRUE(JsonRequest::SetRequestHeader(request, record));
        EXPECT_EQ(request->timeout(), c.expected);
        EXPECT_EQ(record->m_WebRequest, request);
    }
    EXPECT_FALSE(JsonRequest::SetRequestHeader(nullptr, nullptr));
}

TEST_F(RestEngine, QueriesAreEscapedAndTheIdComesLast) {
    using P = std::vector<JsonObjectData>;
    // The id follows the query directly, without a separator: "/q", "?a=1&b=x" and "ID7" give
    // "/q?a=1&b=xID7".
    api->RequestGet(server_.url("/q"), true, P{{"a", 1}, {"b", "x"}}, Record());
    ASSERT_TRUE(Finished());
    events.clear();
    api->RequestGet(server_.url("/q"), false, P{{"na me", "x&y=z/ü"}}, Record());
    ASSERT_TRUE(Finished());
    events.clear();
    // With no pairs there is no question mark either, only the id.
    api->RequestHead(server_.url("/q"), true, P{}, Record());
    ASSERT_TRUE(Finished());
    auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].target, "/q?a=1&b=xID7");
    // Names and values are both escaped as UTF-8 bytes: a space becomes %20 and not a plus sign,
    // and ü becomes the two bytes %C3%BC.
    EXPECT_EQ(seen[1].target, "/q?na%20me=x%26y%3Dz%2F%C3%BC");
    EXPECT_EQ(seen[2].target, "/qID7");
    EXPECT_EQ(seen[2].method, "HEAD");

    // A name given twice is refused: nothing goes out, the caller hears an error.
    events.clear();
    api->RequestGet(server_.url("/q"), false, P{{"a", 1}, {"a", 2}}, Record());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(events[0], "error");
    EXPECT_EQ(server_.requests().size(), 3u);
}

TEST_F(RestEngine, BodiesMethodsAndHeaders) {
    using P = std::vector<JsonObjectData>;
    // Not in alphabetical order, so that the check of the body below can tell whether the given
    // order is kept.
    const P pairs{{"z", "last?"}, {"a", 2}, {"nested", nlohmann::json{{"k", true}}}};
    auto withHeaders = Record();
    withHeaders->AddRequestCustomHeader("X-Trace", "t1");
    // Accepted by the record, but an empty value must not reach the server.
    withHeaders->AddRequestCustomHeader("X-Empty", "");
    // The second value is refused and the first one, t1, is what gets sent.
    EXPECT_FALSE(withHeaders->AddRequestCustomHeader("X-Trace", "again"));
    api->RequestPost(server_.url("/ok"), true, pairs, withHeaders);
    ASSERT_TRUE(Finished());
    struct Send {
        std::function<void(JsonRequest::EventData)> send;
        const char* method;
        bool body;
    };
    // Each entry holds the call, the method the server should see and whether a body should
    // arrive. DELETE appears twice, because its pairs are passed by pointer and null means no
    // body.
    const Send sends[] = {
        {[&](auto r) { api->RequestPut(server_.url("/ok"), false, pairs, r); }, "PUT", true},
        {[&](auto r) { api->RequestPatch(server_.url("/ok"), false, std::string(R"({"raw":1})"), r); },
         "PATCH", true},
        {[&](auto r) { api->RequestDelete(server_.url("/ok"), false, &pairs, r); }, "DELETE", true},
        {[&](auto r) { api->RequestDelete(server_.url("/ok"), false, nullptr, r); }, "DELETE", false},
    };
    for (const Send& s : sends) {
        events.clear();
        s.send(Record());
        // Finishing each request before the next keeps the server's list in the order of sends,
        // shifted by one for the POST above.
        ASSERT_TRUE(Finished());
    }
    auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/okID7");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(seen[0].header("X-Trace"), "t1");
    bool emptySent = false;
    for (auto& [name, value] : seen[0].headers) emptySent |= name == "X-Empty";
    EXPECT_FALSE(emptySent);
    // ordered_json, because the plain json type sorts its keys and would hide a changed order.
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(seen[0].body);
    EXPECT_EQ(body.dump(), R"({"z":"last?","a":2,"nested":{"k":true}})");
    for (size_t i = 0; i < std::size(sends); ++i) {
        SCOPED_TRACE(sends[i].method);
        EXPECT_EQ(seen[i + 1].method, sends[i].method);
        EXPECT_EQ(!seen[i + 1].body.empty(), sends[i].body);
    }
    // A body given as a string goes out unchanged.
    EXPECT_EQ(seen[2].body, R"({"raw":1})");
    // DELETE and PUT were given the same pairs and must write them the same way.
    EXPECT_EQ(seen[3].body, seen[1].body);
}

TEST_F(RestEngine, RepeatedNamesAreRefusedBeforeSending) {
    api->RequestPut(server_.url("/ok"), false, {{"a", 1}, {"a", 2}}, Record());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(events[0], "error");
    events.clear();
    auto record = Record();
    // The engine sets Content-Type itself on a POST, so a custom header of that name counts as a
    // repeat.
    record->AddRequestCustomHeader("Content-Type", "text/plain");
    api->RequestPost(server_.url("/ok"), false, std::string("{}"), record);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(events[0], "error");
    EXPECT_TRUE(server_.requests().empty());
    // A refused request must not stay behind in the lists either.
    EXPECT_TRUE(api->listRes_Put_JsonEventData.empty());
    EXPECT_TRUE(api->listRes_Post_JsonEventData.empty());
}

TEST_F(RestEngine, ARequestWithoutARecordIsStillSent) {
    api->RequestPost(server_.url("/ok"), false, std::string("{}"), nullptr);
    // Without a record there are no events to wait for, so the server's list is the only sign that
    // the request was sent.
    ASSERT_TRUE(RunUntil([&] { return server_.requests().size() == 1; }));
}

}  // namespace
