/*
 * Drives a RankingService over real HTTP and runs the same contract tests once on SQLite and once
 * on Redis. The fixture starts a service with `Defaults`, and its helpers create players, post
 * scores and fetch lists through `Send`. A test that needs other options changes a copy of the
 * defaults and calls `Start` again, which replaces the service and client but keeps the store.
 * Players must be created before they can post, because a score is accepted only with the secret
 * handed out with the nickname, except in compatibility mode.
 */
#include "servers/ranking/RankingService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tests/servers/ranking/RedisProcess.h"
#include "tests/support/TempFolder.h"

using nlohmann::json;
using ranking::RankingService;

namespace {

const std::string kGame = "5be07d19f62a4c3e9a81d0b7c54e2f63";
const std::string kCreate = "/nickname/generate/" + kGame;
const std::string kScore = "/ranking/simple/myscore/" + kGame;
const std::string kList = "/ranking/simple/top/list/" + kGame;

// A status of 0 means that no response arrived. The body is a discarded value when the response
// was not valid JSON.
struct Answer {
    int status = 0;
    json body;
    httplib::Headers headers;
};

// One service on a free loopback port over the backend the test is run with.
class RankingContract : public ::testing::TestWithParam<std::string> {
protected:
    // Can be called repeatedly within a test and then names the same store each time: the Redis
    // process is started once and kept, and the SQLite path does not change. Restarted and
    // additional services therefore see the earlier data.
    RankingService::Options Defaults() {
        RankingService::Options o;
        o.port = 0;
        // Small enough that a fourth player falls off the list, which the rank tests use.
        o.topCount = 3;
        o.developer = true;
        if (GetParam() == "redis") {
            if (!redis) redis = std::make_unique<testing_support::RedisProcess>();
            EXPECT_TRUE(redis->running()) << redis->failure();
            o.store = redis->storeSpec();
        } else {
            o.store = "sqlite:" + (folder / "ranking.db").string();
        }
        return o;
    }
    // The old service is destroyed before the new one is built, so the two never hold the store
    // together. The client is made anew because port 0 may give another port. A failed ASSERT in
    // here ends only this function, not the test that called it.
    void Start(RankingService::Options o) {
        service.reset();
        service = std::make_unique<RankingService>(o);
        auto port = service->Start();
        ASSERT_TRUE(port.ok()) << port.error();
        ASSERT_GT(port.value(), 0);
        client = std::make_unique<httplib::Client>(service->url());
    }
    void SetUp() override { Start(Defaults()); }

    // Methods other than PUT and POST are sent as GET, which ignores `body` and `type`. Parsing
    // does not throw, so a malformed answer shows up in the caller's checks.
    Answer Send(const std::string& method, const std::string& path, const std::string& body,
                httplib::Headers headers = {}, const std::string& type = "application/json;charset=UTF-8") {
        httplib::Result r = method == "PUT"    ? client->Put(path.c_str(), headers, body, type.c_str())
                            : method == "POST" ? client->Post(path.c_str(), headers, body, type.c_str())
                                               : client->Get(path.c_str(), headers);
        if (!r) return {};
        return {r->status, json::parse(r->body, nullptr, false), r->headers};
    }
    // A new player: its nickname and secret.
    std::pair<std::string, std::string> NewPlayer(const std::string& nation = "JP") {
        Answer a = Send("POST", kCreate, json{{"nationCode", nation}}.dump());
        EXPECT_EQ(a.status, 200);
        return {a.body.value("nickName", ""), a.body.value("secret", "")};
    }
    // Returns only the status, so a test can assert acceptance or refusal. A 200 does not mean the
    // stored score changed: a lower score is accepted as well and leaves the best one in place.
    int PostScore(const std::pair<std::string, std::string>& player, double score, int board = 1) {
        json body = {
            {"nickName", player.first}, {"nationCode", "JP"}, {"gameLevel", board}, {"gameScore", score}};
        return Send("PUT", kScore, body.dump(), {{"Authorization", "Bearer " + player.second}}).status;
    }
    json List(const std::string& nick, int board = 1) {
        Answer a =
            Send("POST", kList, json{{"nickName", nick}, {"nationCode", "JP"}, {"gameLevel", board}}.dump());
        EXPECT_EQ(a.status, 200) << a.body.dump();
        return a.body;
    }

    // Members are destroyed from the last to the first: the client goes before its service, the
    // service before the Redis process, and the folder with the SQLite file goes last.
    testing_support::TempFolder folder;
    std::unique_ptr<testing_support::RedisProcess> redis;
    std::unique_ptr<RankingService> service;
    std::unique_ptr<httplib::Client> client;
};

TEST_P(RankingContract, NicknamesAreUniqueAndCarryTheirCountry) {
    Answer a = Send("POST", kCreate, R"({"nationCode":"JP"})");
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(a.body["nationCode"], "JP");
    EXPECT_EQ(a.body["secret"].get<std::string>().size(), 64u);
    std::set<std::string> names = {a.body["nickName"].get<std::string>()};
    for (int i = 0; i < 20; ++i) names.insert(NewPlayer().first);
    // One name from the first request and 20 from the loop; a repeated one would make the set
    // smaller.
    EXPECT_EQ(names.size(), 21u);
}

TEST_P(RankingContract, KeepsTheBestScoreAndSharesRanks) {
    auto a = NewPlayer(), b = NewPlayer(), c = NewPlayer(), d = NewPlayer();
    ASSERT_EQ(PostScore(a, 100), 200);
    ASSERT_EQ(PostScore(a, 50), 200);  // lower: the 100 stays
    ASSERT_EQ(PostScore(b, 200), 200);
    ASSERT_EQ(PostScore(c, 100), 200);
    ASSERT_EQ(PostScore(d, 10), 200);
    ASSERT_EQ(PostScore(d, 1234.5, 0), 200);  // another board

    json list = List(c.first);
    ASSERT_EQ(list["rankingList"].size(), 3u);  // the top count of this service
    // b leads with 200. a and c share rank 2 with 100, and a stands first because it reached that
    // score earlier; its later 50 changed nothing.
    const std::pair<std::string, int> expected[] = {{b.first, 1}, {a.first, 2}, {c.first, 2}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list["rankingList"][i]["nickName"], expected[i].first) << i;
        EXPECT_EQ(list["rankingList"][i]["gameRank"], expected[i].second) << i;
        EXPECT_EQ(list["rankingList"][i]["gameLevel"], 1);
        EXPECT_EQ(list["rankingList"][i]["nationCode"], "JP");
    }
    EXPECT_EQ(list["rankingList"][1]["gameScore"], 100.0);
    EXPECT_EQ(list["myRanking"], 2);
    // d's 10 points have three players above them, so the rank is 4 and not 3: a shared rank uses
    // up the places behind it. The rank is reported although the list stops at three entries.
    EXPECT_EQ(List(d.first)["myRanking"], 4);  // beyond the list
    EXPECT_EQ(List(d.first, 0)["myRanking"], 1);
    EXPECT_EQ(List(d.first, 0)["rankingList"][0]["gameScore"], 1234.5);

    // A raised score is a new achievement: among equals it now comes after the others.
    auto e = NewPlayer();
    ASSERT_EQ(PostScore(e, 200), 200);
    // Now b, e and a all have 200 and share rank 1. They are listed in the order in which they
    // reached it, so a comes last although it is the oldest player of the three.
    ASSERT_EQ(PostScore(a, 200), 200);
    list = List(a.first);
    EXPECT_EQ(list["rankingList"][0]["nickName"], b.first);
    EXPECT_EQ(list["rankingList"][1]["nickName"], e.first);
    EXPECT_EQ(list["rankingList"][2]["nickName"], a.first);
    EXPECT_EQ(list["myRanking"], 1);
}

// Service processes behind a load balancer share one store: a list from one shows what was posted
// through another, on that board only.
TEST_P(RankingContract, ListsShowScoresPostedThroughAnotherService) {
    auto a = NewPlayer(), b = NewPlayer();
    ASSERT_EQ(PostScore(a, 100), 200);
    // Both boards are read before the other service posts. A list that this service kept from here
    // on without noticing the change would show up in the checks below.
    ASSERT_EQ(List(a.first)["rankingList"].size(), 1u);
    ASSERT_EQ(List(a.first, 0)["rankingList"].size(), 0u);

    // Same store as the fixture's service, but a port of its own.
    RankingService other(Defaults());
    ASSERT_TRUE(other.Start().ok());
    httplib::Client otherClient(other.url());
    json body = {{"nickName", b.first}, {"nationCode", "JP"}, {"gameLevel", 1}, {"gameScore", 300}};
    auto posted =
        otherClient.Put(kScore, {{"Authorization", "Bearer " + b.second}}, body.dump(), "application/json");
    ASSERT_TRUE(posted);
    ASSERT_EQ(posted->status, 200);

    json list = List(a.first);
    ASSERT_EQ(list["rankingList"].size(), 2u);
    EXPECT_EQ(list["rankingList"][0]["nickName"], b.first);
    EXPECT_EQ(list["myRanking"], 2);
    EXPECT_EQ(List(a.first, 0)["rankingList"].size(), 0u);
}

TEST_P(RankingContract, EmptyBoardAndUnknownPlayer) {
    // An unknown nickname is no error: the answer is a normal 200 with an empty array and rank 0,
    // which stands for "not ranked".
    json list = List("Nobody");
    EXPECT_TRUE(list["rankingList"].is_array());
    EXPECT_TRUE(list["rankingList"].empty());
    EXPECT_EQ(list["myRanking"], 0);
}

TEST_P(RankingContract, ScoreNeedsThePlayersSecret) {
    auto a = NewPlayer(), b = NewPlayer();
    json body = {{"nickName", a.first}, {"nationCode", "JP"}, {"gameLevel", 1}, {"gameScore", 10}};
    // Three refusals follow: no secret at all, the secret of another player, and a real secret
    // used for a nickname that was never handed out.
    EXPECT_EQ(Send("PUT", kScore, body.dump()).status, 401);
    EXPECT_EQ(Send("PUT", kScore, body.dump(), {{"Authorization", "Bearer " + b.second}}).status, 401);
    body["nickName"] = "Stranger";
    EXPECT_EQ(Send("PUT", kScore, body.dump(), {{"Authorization", "Bearer " + a.second}}).status, 401);
    EXPECT_EQ(List(a.first)["myRanking"], 0);

    // Compatibility mode takes the bare shape older clients send, for any nickname.
    RankingService::Options o = Defaults();
    o.compat = true;
    Start(o);
    EXPECT_EQ(Send("PUT", kScore, body.dump()).status, 200);
    // Rank 1 on the same store also shows that none of the refused scores above had been saved.
    EXPECT_EQ(List("Stranger")["myRanking"], 1);
}

TEST_P(RankingContract, ErrorsAnswerJsonWithTheirStatus) {
    const json score = {{"nickName", "X"}, {"nationCode", "US"}, {"gameLevel", 1}, {"gameScore", 1}};
    // Changes a single field of a valid score, so the expected status can only be due to that
    // field. The nickname "X" was never created and no secret is sent, yet the answer is 400 and
    // not 401: the body is checked before the secret.
    auto with = [&](const char* field, json value) {
        json b = score;
        b[field] = std::move(value);
        return b.dump();
    };
    struct Case {
        const char* what;
        std::string method, path, body, type;
        int status;
    } cases[] = {
        {"not JSON", "POST", kList, "{\"gameLevel\":", "application/json", 400},
        {"not an object", "POST", kCreate, "[1]", "application/json", 400},
        {"bad nation", "POST", kCreate, R"({"nationCode":"Japan"})", "application/json", 400},
        {"board 2", "PUT", kScore, with("gameLevel", 2), "application/json", 400},
        {"board as text", "PUT", kScore, with("gameLevel", "1"), "application/json", 400},
        {"negative score", "PUT", kScore, with("gameScore", -1), "application/json", 400},
        {"score as text", "PUT", kScore, with("gameScore", "9"), "application/json", 400},
        {"nickname with a line break", "PUT", kScore, with("nickName", "a\nb"), "application/json", 400},
        {"unknown path", "POST", "/ranking/simple/top/" + kGame, "{}", "application/json", 404},
        {"bad game id", "POST", "/ranking/simple/top/list/XYZ", "{}", "application/json", 404},
        {"developer route elsewhere", "GET", "/ranking/simple/reset/abc?gameLevel=0", "", "", 404},
        {"wrong method", "GET", kList, "", "", 405},
        {"body too large", "POST", kList, std::string(5000, ' '), "application/json", 413},
        {"not JSON content", "POST", kList, "{}", "text/plain", 415},
    };
    // The body repeats the status in "error" next to a "result" of "error", so each case checks
    // both against the same number. For 5000 spaces the size decides, giving 413 even though they
    // are not JSON either.
    for (const Case& c : cases) {
        Answer a = Send(c.method, c.path, c.body, {}, c.type);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(a.body.value("result", ""), "error") << c.what;
        EXPECT_EQ(a.body.value("error", 0), c.status) << c.what;
        EXPECT_TRUE(a.body["message"].is_string()) << c.what;
        // A 405 answer also has to name the method that the path does accept.
        if (c.status == 405) {
            auto allow = a.headers.find("Allow");
            EXPECT_TRUE(allow != a.headers.end() && allow->second == "POST") << c.what;
        }
    }
    // The media type is compared case-blind, parameters aside.
    EXPECT_EQ(Send("POST", kList, R"({"gameLevel":0})", {}, "Application/JSON ; charset=utf-8").status, 200);
}

TEST_P(RankingContract, RateLimitAsksToRetryLater) {
    RankingService::Options o = Defaults();
    // Two requests pass at once and the third is refused. At 4 a second the next is due after 0.25
    // s, but the header holds whole seconds, so it says 1.
    o.rateBurst = 2;
    o.ratePerSecond = 4;
    Start(o);
    const std::string body = R"({"gameLevel":0})";
    EXPECT_EQ(Send("POST", kList, body).status, 200);
    EXPECT_EQ(Send("POST", kList, body).status, 200);
    Answer refused = Send("POST", kList, body);
    ASSERT_EQ(refused.status, 429);
    auto retry = refused.headers.find("Retry-After");
    ASSERT_NE(retry, refused.headers.end());
    EXPECT_EQ(retry->second, "1");
    // Waits exactly as long as the header asks, so the last request proves that the advice holds.
    std::this_thread::sleep_for(std::chrono::seconds(std::stoi(retry->second)));
    EXPECT_EQ(Send("POST", kList, body).status, 200);
}

TEST_P(RankingContract, DeveloperRoutesOnlyWithTheFlag) {
    // Five rows are requested, but the list shows three because of the top count.
    const std::string dummy =
        "/ranking/simple/dummy/" + kGame + "?gameLevel=0&rowCount=5&minScore=60&maxScore=300&round=2";
    const std::string reset = "/ranking/simple/reset/" + kGame + "?gameLevel=0";
    ASSERT_EQ(Send("GET", dummy, "").status, 200);
    json list = List("", 0);
    ASSERT_EQ(list["rankingList"].size(), 3u);
    double top = list["rankingList"][0]["gameScore"];
    EXPECT_GE(top, 60);
    EXPECT_LE(top, 300);
    // With round=2 a score has at most two decimals, so rounding it to hundredths must give the
    // same number back.
    EXPECT_EQ(top, std::round(top * 100) / 100);
    ASSERT_EQ(Send("GET", reset, "").status, 200);
    EXPECT_TRUE(List("", 0)["rankingList"].empty());

    RankingService::Options o = Defaults();
    o.developer = false;
    Start(o);
    // Without the flag the routes answer 404, as if they did not exist, while an ordinary route
    // such as "/geo" goes on working.
    EXPECT_EQ(Send("GET", dummy, "").status, 404);
    EXPECT_EQ(Send("GET", reset, "").status, 404);
    EXPECT_EQ(Send("GET", "/geo", "").body, (json{{"countryCode", "US"}}));
}

TEST_P(RankingContract, StoreDownAnswers503WithRetryAfter) {
    // Taken before Redis is stopped, because `Defaults` expects it to be running.
    RankingService::Options o = Defaults();
    if (redis)
        redis->Stop();
    else
        o.store = "sqlite:" + (folder / "missing" / "folder" / "ranking.db").string();
    // Starting must succeed even though the store cannot be reached; the failure appears in each
    // answer instead. For SQLite the file lies in a folder that does not exist.
    Start(o);
    Answer a = Send("POST", kList, R"({"gameLevel":0})");
    EXPECT_EQ(a.status, 503);
    EXPECT_EQ(a.body.value("error", 0), 503);
    EXPECT_NE(a.headers.find("Retry-After"), a.headers.end());
    EXPECT_EQ(Send("POST", kCreate, R"({"nationCode":"JP"})").status, 503);
}

// The parameter doubles as the test name's ending, so a new backend name may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, RankingContract, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

TEST(RankingServiceOptions, DeveloperRoutesNeedLoopback) {
    RankingService::Options o;
    // This address listens on all interfaces, so together with the developer flag `Start` must
    // fail rather than open those routes to other machines.
    o.host = "0.0.0.0";
    o.port = 0;
    o.developer = true;
    RankingService service(o);
    auto started = service.Start();
    ASSERT_FALSE(started.ok());
    EXPECT_NE(started.error().find("loopback"), std::string::npos);
}

}  // namespace
