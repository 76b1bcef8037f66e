// The service as players run it: the program, started with a board file, serving a player, and
// started again on the same file.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"

using nlohmann::json;

namespace {

const std::string kGame = "5be07d19f62a4c3e9a81d0b7c54e2f63";

// Gives a null value when there was no response or the status is not 200, so callers can test for
// refusal with `is_null`. A 200 whose body is not JSON gives a discarded value instead of
// throwing; that is neither null nor an object.
json Call(httplib::Client& http, const std::string& method, const std::string& path, const json& body,
          const httplib::Headers& headers = {}) {
    auto r = method == "PUT" ? http.Put(path, headers, body.dump(), "application/json")
                             : http.Post(path, headers, body.dump(), "application/json");
    if (!r || r->status != 200) return json();
    return json::parse(r->body, nullptr, false);
}

TEST(RankingProgram, ServesAndKeepsItsBoardsAcrossRestarts) {
    // Outlives both service processes, so the second one finds the board file the first one wrote.
    testing_support::TempFolder folder;
    // Port 0 lets the system pick a free port, so each run has to be asked for its address.
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--store",
                                     "sqlite:" + (folder / "boards.db").string()};
    std::string nick;
    {
        // The inner scope destroys the first process object before the second is started on the
        // same file. Only `nick` is carried out of it.
        testing_support::ServerProcess service("ranking/jellybox-ranking-service", args);
        ASSERT_TRUE(service.running());
        httplib::Client http(service.address());
        json created = Call(http, "POST", "/nickname/generate/" + kGame, {{"nationCode", "JP"}});
        ASSERT_TRUE(created.is_object()) << "no nickname";
        nick = created["nickName"];
        json score = {{"nickName", nick}, {"nationCode", "JP"}, {"gameLevel", 1}, {"gameScore", 777}};
        EXPECT_TRUE(Call(http, "PUT", "/ranking/simple/myscore/" + kGame, score).is_null())
            << "a score without the secret was taken";
        json taken = Call(http, "PUT", "/ranking/simple/myscore/" + kGame, score,
                          {{"Authorization", "Bearer " + created["secret"].get<std::string>()}});
        EXPECT_EQ(taken["result"], "success");
    }
    testing_support::ServerProcess again("ranking/jellybox-ranking-service", args);
    ASSERT_TRUE(again.running());
    httplib::Client http(again.address());
    json list =
        Call(http, "POST", "/ranking/simple/top/list/" + kGame, {{"nickName", nick}, {"gameLevel", 1}});
    ASSERT_TRUE(list.is_object());
    // The rank must come from the file, as this process has received no score itself.
    EXPECT_EQ(list["myRanking"], 1);
    ASSERT_EQ(list["rankingList"].size(), 1u);
    EXPECT_EQ(list["rankingList"][0]["gameScore"], 777);
}

}  // namespace
