/*
 * Plays the game against a ranking service over loopback HTTP and checks what reaches the screen
 * and the stored records. Each game test calls Boot first, which builds a GameScene on the
 * embedded service or on a given address; the test then triggers a request and has Await step
 * frames until the answer shows. The service is either the real one, filled through AddPlayers
 * with other players' scores, or a scripted server that answers badly. The choice of visible rows
 * is tested alone, without a game.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "game/panels/LobbyRankingPopup.h"
#include "game/panels/RankingCells.h"
#include "game/panels/ResultPopup.h"
#include "game/panels/ResultRankingPopup.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/ranking/JsonRequest.h"
#include "game/records/DataManager.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "servers/ranking/EmbeddedService.h"
#include "servers/ranking/RankingService.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempFolder.h"
#include "tests/support/game/GameScene.h"

using namespace platform;
using nlohmann::json;
using testing_support::GameScene;

namespace {

const std::string kGame = "5be07d19f62a4c3e9a81d0b7c54e2f63";

// The game with its rankings: embedded unless a service address is given.
class RankingClient : public ::testing::Test {
protected:
    // Runs before Boot, so the service starter and the region are in place when the game is built.
    // The region gives the nation code JP expected below.
    void SetUp() override {
        JsonRequest::SetEmbeddedService(
            [](const std::string& file, int top) { return ranking::StartEmbeddedService(file, top); });
        Device::OverrideSystemRegion("JP");
    }
    // The game goes first, because its client may still be using the service that is stopped after
    // it. The starter, the region and both environment variables belong to the process, so leaving
    // them set would carry them into the next test.
    void TearDown() override {
        game.reset();
        JsonRequest::SetEmbeddedService({});
        ranking::StopEmbeddedService();
        Device::OverrideSystemRegion(std::nullopt);
        unsetenv("JELLYBOX_RANKING_URL");
        unsetenv("JELLYBOX_RANKING_TIMEOUT");
    }
    // Starts the game, or restarts it when called again: with the same store folder the second
    // game finds the records of the first. An empty url sets no address, which leaves the embedded
    // service in charge. The address stays in the environment until TearDown.
    void Boot(const std::string& url = "", std::optional<std::filesystem::path> store = std::nullopt) {
        if (!url.empty()) setenv("JELLYBOX_RANKING_URL", url.c_str(), 1);
        // The assignment below destroys an old scene only after the new one is built, so without
        // this reset both would exist at once.
        game.reset();
        game = store ? std::make_unique<GameScene>(*store) : std::make_unique<GameScene>();
    }
    // Steps frames, letting real time pass for the loopback answers, until done or 10 s are gone.
    bool Await(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            game->h().Step();
            // Answers arrive in real time, while frames run on the game's own clock. With 2 ms of
            // sleep per frame, the 10 s limit allows at most about 5000 frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    MainGameManager& mgm() { return game->mgm(); }
    MainGameUIManager& ui() { return *MainGameUIManager::Instance(); }
    JsonRequest& client() { return *JsonRequest::Instance(); }
    DataManager& data() { return *DataManager::Instance(); }
    LobbyRankingPopup& lobby() { return *ui().GetUI<LobbyRankingPopup>(E_UI::LobbyRanking); }
    ResultRankingPopup& result() { return *ui().GetUI<ResultRankingPopup>(E_UI::ResultRanking); }
    static std::string TextOf(SceneObject* row, const char* path) {
        return row->Find(path)->GetComponent<Text>()->text();
    }
    bool LobbyShowsError() {
        return lobby().m_goErrorNetwork->activeSelf() && !lobby().m_goNetworkView->activeSelf();
    }

    std::unique_ptr<GameScene> game;
};

// Other players on the service, each posting one score through the routes the game uses.
void AddPlayers(const std::string& base, int board, const std::vector<int>& scores) {
    httplib::Client http(base);
    // A new nickname per score makes each score a row of its own.
    for (int score : scores) {
        auto made =
            http.Post(("/nickname/generate/" + kGame).c_str(), R"({"nationCode":"US"})", "application/json");
        // A failed assertion leaves only this function; the calling test goes on. The result is
        // tested first because it is empty when no answer came at all.
        ASSERT_TRUE(made && made->status == 200);
        json p = json::parse(made->body);
        json body = {
            {"nickName", p["nickName"]}, {"nationCode", "US"}, {"gameLevel", board}, {"gameScore", score}};
        auto put = http.Put(("/ranking/simple/myscore/" + kGame).c_str(),
                            {{"Authorization", "Bearer " + p["secret"].get<std::string>()}}, body.dump(),
                            "application/json");
        ASSERT_TRUE(put && put->status == 200);
    }
}

TEST_F(RankingClient, FirstStartGetsANicknameAndBothBoardsShowTheBests) {
    Boot();
    ASSERT_TRUE(Await([&] { return mgm().m_UserInfo.has_value(); }));
    const std::string me = mgm().m_UserInfo->nickName;
    EXPECT_NE(me, "Xqru3");
    EXPECT_EQ(mgm().m_UserInfo->nationCode, "JP");
    EXPECT_TRUE(data().GetCreateUserInfoComplete());
    EXPECT_EQ(data().GetUserInfo().nickName, me);
    EXPECT_FALSE(data().GetRankingSecret().empty());
    // The stored secret stays out of the state report.
    int hidden = 0;
    const json store = PlayerPrefs::ToJson();
    for (const json& value : store) hidden += value == "(secret)";
    EXPECT_EQ(hidden, 1);
    // With the player's own 567 and 1234 these give three rows on board 0 (900, 567, 300) and two
    // on board 1 (50000, 1234), so the player is at index 1 on both.
    AddPlayers(client().GetBaseURL(), 0, {900, 300});
    AddPlayers(client().GetBaseURL(), 1, {50000});

    data().SetBestScore_TimeAttack(567);
    client().RequestNewScore(567, 0);
    data().SetBestScore_Infinite(1234);
    client().RequestNewScore(1234, 1);
    // A pending score of 0 means the service has taken it. Opening the ranking earlier could fetch
    // a list without the player.
    ASSERT_TRUE(Await([&] { return data().GetPendingScore(0) == 0 && data().GetPendingScore(1) == 0; }));

    ui().ShowRanking_Lobby();
    ASSERT_TRUE(Await([&] { return lobby().m_rankingList.size() == 3; }));
    EXPECT_TRUE(lobby().m_goNetworkView->activeSelf());
    SceneObject* mine = lobby().m_rankingList[1].get();
    EXPECT_EQ(TextOf(mine, "TextNick"), me);
    EXPECT_EQ(TextOf(mine, "TextScore"), "567");
    EXPECT_TRUE(mine->Find("MyRank")->activeSelf());
    EXPECT_TRUE(mine->Find("RankTop")->activeSelf());  // second: a medal, no number
    EXPECT_FALSE(mine->Find("RankText")->activeSelf());
    EXPECT_FALSE(lobby().m_rankingList[0]->Find("MyRank")->activeSelf());

    lobby().m_toggleInfinite->SetIsOn(true);
    // The size is tested before row 1 is read, and it also tells the new list from the three Time
    // Attack rows shown until now.
    ASSERT_TRUE(Await([&] {
        return lobby().m_rankingList.size() == 2 &&
               TextOf(lobby().m_rankingList[1].get(), "TextScore") == "1,234";
    }));
    EXPECT_TRUE(lobby().m_rankingList[1]->Find("MyRank")->activeSelf());
    EXPECT_EQ(ui().m_CurUiGameLevel, 1);
}

TEST_F(RankingClient, AnOfflineBestWaitsAndGoesOutAtTheNextStart) {
    testing_support::TempFolder store;
    // Nothing listens on this port in the first half. The service started later takes the same
    // one, so the game's address stays right.
    int port = testing_support::FreeLoopbackPort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    Boot(url, store.path());
    // The number of open requests is also 0 before the first one is sent, so some frames run
    // before it is checked.
    game->h().StepSeconds(0.5);
    ASSERT_TRUE(Await([&] { return client().inFlight() == 0; }));
    // Nothing answered: no identity is kept, and the best waits.
    EXPECT_FALSE(mgm().m_UserInfo.has_value());
    EXPECT_FALSE(data().GetCreateUserInfoComplete());
    client().RequestNewScore(4321, 1);
    EXPECT_EQ(data().GetPendingScore(1), 4321);
    client().RequestNewScore(100, 1);  // lower: the higher one stays pending
    EXPECT_EQ(data().GetPendingScore(1), 4321);
    ui().ShowRanking_Lobby();
    ASSERT_TRUE(Await([&] { return LobbyShowsError(); }));
    game.reset();

    ranking::RankingService::Options o;
    o.port = port;
    o.store = "sqlite:" + (store / "service.db").string();
    ranking::RankingService service(o);
    auto started = service.Start();
    ASSERT_TRUE(started.ok()) << started.error();
    ASSERT_EQ(started.value(), port);
    Boot(url, store.path());
    // No score is requested in this run: the pending 4321 goes out by itself after the start.
    ASSERT_TRUE(Await([&] { return mgm().m_UserInfo.has_value() && data().GetPendingScore(1) == 0; }));
    data().SetBestScore_Infinite(4321);
    ui().ShowRanking_Lobby();
    lobby().m_toggleInfinite->SetIsOn(true);
    ASSERT_TRUE(Await([&] { return lobby().m_rankingList.size() == 1; }));
    EXPECT_EQ(TextOf(lobby().m_rankingList[0].get(), "TextScore"), "4,321");
    EXPECT_TRUE(lobby().m_rankingList[0]->Find("MyRank")->activeSelf());
}

TEST_F(RankingClient, TimeAttackResultShowsTheWindowAndTheRise) {
    Boot();
    ASSERT_TRUE(Await([&] { return mgm().m_UserInfo.has_value(); }));
    std::vector<int> others;
    for (int i = 0; i < 20; ++i) others.push_back(2000 - 100 * i);  // 2000 ... 100
    AddPlayers(client().GetBaseURL(), 0, others);
    data().SetPrevRank_TimeAttack(12);
    // 1350 is eighth: seven of the others are higher.
    mgm().curGameScore = 1350;
    mgm().m_eGameType = E_GameType::E_TIMES_UP;
    mgm().isCheckNewBestScore = true;
    data().SetBestScore_TimeAttack(1350);
    mgm().isCurInternetConnectOn = true;
    // From the Time Attack result's ranking button, while the best is still on its way: the list
    // waits for it.
    client().RequestNewScore(1350, 0);
    ui().ShowResultGameOver(true);
    game->TapOn(ui().GetUI<ResultPopup>(E_UI::Result_Fail)->m_goBtnRanking.get());
    // Undrawn frames from here, as in a headless run: nothing lays the rows out on its own.
    game->h().engine().SetRenderEnabled(false);
    EXPECT_FALSE(ui().GetUI<ResultPopup>(E_UI::Result_Fail)->gameObject()->activeSelf());
    ASSERT_TRUE(ui().GetUI<ResultRankingPopup>(E_UI::ResultRanking)->gameObject()->activeSelf());
    ASSERT_TRUE(Await([&] { return !result().m_rankingList.empty(); }));
    EXPECT_EQ(data().GetPrevRank_TimeAttack(), 8);
    // Window 5 ... 13, three more rows for the rise: 5 ... 16.
    ASSERT_EQ(result().m_rankingList.size(), 12u);
    // Rows count from 0 and ranks from 1: the window's first row, 5, shows rank 6, and the
    // player's rank 8 is row 7, which is index 2 in this list.
    EXPECT_EQ(TextOf(result().m_rankingList[0].get(), "RankNormal/Text"), "6");
    EXPECT_TRUE(result().m_rankingList[2]->Find("MyRank")->activeSelf());
    EXPECT_TRUE(result().isRiseRunning());
    EXPECT_FALSE(result().m_MyRankCell->gameObject()->activeSelf());
    ASSERT_TRUE(Await([&] { return !result().isRiseRunning(); }));
    EXPECT_TRUE(result().m_MyRankCell->gameObject()->activeSelf());
    // The emphasis lies on the player's row, not where the list happens to put its own origin.
    game->h().engine().SetRenderEnabled(true);
    game->h().Step();
    Rect row = result().m_rankingList[2]->GetComponent<RectTransform>()->canvasRect();
    Rect emphasis = result().m_MyRankCell->gameObject()->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(emphasis.x, row.x, 0.5f);
    EXPECT_NEAR(emphasis.y, row.y, 0.5f);
    EXPECT_NEAR(emphasis.width, row.width, 0.5f);
    EXPECT_NEAR(emphasis.height, row.height, 0.5f);
    EXPECT_EQ(game->FxPlays("fx_ranking"), 1);
    EXPECT_EQ(game->FxPlays("fx_jelly_newrecord"), 1);
}

// The rank counts from 1, the window from 0 with both ends included. The expected values run from
// two rows before the player's to six after it, cut to the list, with the start no later than n -
// 5. Rank 10 of 20 is row 9 and gives 7 to 15; rank 20 is row 19 and would start at 17, but starts
// at 15 so that five rows show.
TEST(RankWindow, AroundThePlayersRow) {
    struct Case {
        int64_t rank, n, first, last;
    } cases[] = {
        {1, 20, 0, 6},
        {10, 20, 7, 15},
        {20, 20, 15, 19},
        {2, 3, 0, 2},
        {0, 20, 0, 5},
        {0, 0, 0, -1},       // an empty board shows no row
        {150, 100, 95, 99},  // beyond the list: its last rows
        {INT32_MAX, 100, 95, 99},
    };
    for (const Case& c : cases) {
        auto w = ResultRankingPopup::RankWindow(c.rank, c.n);
        EXPECT_EQ(w.first, c.first) << c.rank << " of " << c.n;
        EXPECT_EQ(w.last, c.last) << c.rank << " of " << c.n;
    }
}

// The client against a server that misbehaves: the network notice or sane rows, never a crash.
TEST_F(RankingClient, AFaultyServiceShowsTheNetworkNoticeOrSaneRows) {
    testing_support::LocalHttpServer server;
    // The route calls whatever this holds when a request arrives, so a case changes the answer
    // without a new route. Each case waits until nothing is in flight before the next one replaces
    // it.
    std::function<testing_support::LocalHttpServer::Response()> answer;
    server.Route("/ranking/simple/top/list/" + kGame, [&](const auto&) { return answer(); });
    // No nickname is given out, so the lists below are fetched by a player without an identity.
    server.Route("/nickname/generate/" + kGame,
                 [](const auto&) { return testing_support::LocalHttpServer::Response(503); });
    // Lets the stalled case give up well within the 10 s that Await allows.
    setenv("JELLYBOX_RANKING_TIMEOUT", "1", 1);
    Boot(server.url(""));
    auto json200 = [](std::string body) {
        testing_support::LocalHttpServer::Response r(200, std::move(body));
        r.contentType = "application/json";
        return r;
    };
    struct Case {
        const char* what;
        std::function<testing_support::LocalHttpServer::Response()> answer;
        bool error;
    } cases[] = {
        {"500 with HTML", [] { return testing_support::LocalHttpServer::Response(500, "<html>oops</html>"); },
         true},
        {"truncated JSON", [&] { return json200(R"({"rankingList":[{"gameRank":1,"nickN)"); }, true},
        {"10 MB body", [&] { return json200(std::string(10 << 20, ' ')); }, true},
        {"list of the wrong type", [&] { return json200(R"({"rankingList":"many","myRanking":1})"); }, true},
        {"stall past the timeout",
         [&] {
             // The body on its own is a proper empty list; only the stall makes this case an
             // error.
             auto r = json200(R"({"rankingList":[],"myRanking":0})");
             r.stall = true;
             return r;
         },
         true},
        {"wrong types in rows, a huge rank, markup in a name",
         [&] {
             // The first row is kept with its numbers limited: the rank to 2147483647, the score
             // to a displayed 999,999,999+. The second has text for its rank and a number for its
             // name, and is dropped. The name loses its opening bracket before it is cut to
             // length.
             return json200(
                 R"({"rankingList":[{"gameRank":1e30,"nickName":"<color=#ff0000>Evil</color>__long_tail",)"
                 R"("gameScore":1e40,"nationCode":7},{"gameRank":"1","nickName":5,"gameScore":3}],)"
                 R"("myRanking":1e20})");
         },
         false},
    };
    for (const Case& c : cases) {
        answer = c.answer;
        ui().ShowRanking_Lobby();
        ASSERT_TRUE(Await([&] {
            return client().inFlight() == 0 && (LobbyShowsError() || !lobby().m_rankingList.empty());
        })) << c.what;
        EXPECT_EQ(LobbyShowsError(), c.error) << c.what;
        if (!c.error) {
            ASSERT_EQ(lobby().m_rankingList.size(), 1u) << c.what;
            SceneObject* row = lobby().m_rankingList[0].get();
            EXPECT_EQ(TextOf(row, "TextNick"), "color=#ff000") << c.what;  // cut to 12 characters
            EXPECT_FALSE(row->Find("TextNick")->GetComponent<Text>()->supportRichText);
            EXPECT_EQ(TextOf(row, "TextScore"), "999,999,999+") << c.what;
            EXPECT_EQ(TextOf(row, "RankText"), "2147483647") << c.what;
        }
        // Closes the popup, so the next case opens it afresh and does not pass on what this one
        // left showing.
        lobby().OnClickBtn();
    }
    // Refused connections: nothing listens at the address.
    server.Stop();
    ui().ShowRanking_Lobby();
    ASSERT_TRUE(Await([&] { return client().inFlight() == 0 && LobbyShowsError(); }));
    EXPECT_FALSE(mgm().m_UserInfo.has_value());
}

}  // namespace
