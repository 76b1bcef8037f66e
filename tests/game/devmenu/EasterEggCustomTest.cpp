/*
 * Drives the developer menu by simulated taps in a headless play scene and checks what its buttons
 * do to the game, the stored records and the ranking boards. A test boots the scene, opens the
 * panel through the hidden button and presses buttons by their text; the effects are then read
 * from DataManager, the game manager or the engine. The second fixture puts a real ranking service
 * on loopback under the same scene, so made-up scores and resets can be read back over HTTP.
 * Environment variables choose the service and must be set before the scene boots.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/devmenu/EasterEggCustom.h"
#include "game/play/MainGameManager.h"
#include "game/ranking/JsonRequest.h"
#include "game/records/DataManager.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiWidgets.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/render/Display.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "servers/ranking/RankingService.h"
#include "tests/support/TempFolder.h"
#include "tests/support/game/GameScene.h"

using Brimwell::EasterEgg::EasterEggCustom;
using namespace platform;

namespace {

// The play scene with the immediate-mode GUI on a headless display, so that the menu's
// buttons are drawn and pressed by taps like a developer's.
class DeveloperMenu : public ::testing::Test {
protected:
    // Can be called again within a test to act as a restart: with the same store folder, the new
    // scene finds the records the old one left. The developer switch is set before the scene is
    // made, because the menu turns itself off without it.
    void Boot(bool developer, std::optional<std::filesystem::path> store = std::nullopt) {
        // The old scene must be gone before the display is opened again and a new scene takes over
        // the store.
        game.reset();
        DisplayOptions options;
        options.headless = true;
        options.width = 750;
        options.height = 1334;
        Result<> opened = Display::Open(options);
        ASSERT_TRUE(opened) << opened.error();
        DeveloperMode::SetEnabled(developer);
        game = store ? std::make_unique<testing_support::GameScene>(*store)
                     : std::make_unique<testing_support::GameScene>();
        testing_support::GameScene::SkipTutorials();
        ASSERT_TRUE(ImmediateGui::Attach(game->h().engine()));
        // One frame, so that the GUI just attached has run before a test looks at its controls.
        game->h().Step();
    }
    void TearDown() override {
        // The scene goes before the display it was opened on.
        game.reset();
        Display::Close();
        unsetenv("JELLYBOX_RANKING_URL");
        unsetenv("JELLYBOX_RANKING_DEVELOPER_URL");
    }
    // Steps frames, letting real time pass for loopback answers, until done or 10 s are gone.
    bool Await(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            game->h().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more after the loop, so a condition met by the last step still counts. done
        // may thus be called again after it was true and must not have side effects.
        return done();
    }

    // The menu, active or not.
    EasterEggCustom* menu() {
        // Looks the menu up afresh at each call, since a pointer kept across Boot would belong to
        // the destroyed scene. Null when the scene, the object or the component is missing.
        Scene* scene = SceneLoader::GetSceneByName("MainGame");
        SceneObject* o = scene ? scene->Find("UI_Canvas/Panel/EasterEgg") : nullptr;
        return o ? o->GetComponent<EasterEggCustom>() : nullptr;
    }
    Vec2 HiddenButton() { return menu()->easterButton->GetComponent<RectTransform>()->screenRect().center(); }
    // The text must match in full, and the first control that has it wins.
    std::optional<Rect> Control(const std::string& text) {
        for (const GuiWidgets::Control& c : GuiWidgets::controls())
            if (c.text == text) return c.screenRect;
        return std::nullopt;
    }
    // Taps a button of the open panel; false when it is not drawn.
    bool Press(const std::string& text) {
        // The place is looked up for each press rather than kept, as the panel's controls can
        // change between frames. The step after the tap lets callers check the effect at once.
        std::optional<Rect> at = Control(text);
        if (!at) return false;
        game->Tap(at->center());
        game->h().Step();
        return true;
    }
    void Open() {
        game->Tap(HiddenButton());
        game->h().Step();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(menu()->isOpen());
    }

    std::unique_ptr<testing_support::GameScene> game;
};

TEST_F(DeveloperMenu, WithoutTheSwitchNothingIsThereToTap) {
    Boot(false);
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(menu()->owner().activeInHierarchy()) << "the menu turns itself off";
    // On the 750 x 1334 display this is (50, 1284), 50 pixels in from two edges.
    game->Tap({50, 1334 - 50});  // where the hidden button would be
    game->h().Step();
    EXPECT_FALSE(menu()->isOpen());
    EXPECT_TRUE(GuiWidgets::controls().empty()) << "no panel, no console button";
}

TEST_F(DeveloperMenu, ForcesAGameOverAndRaisesTheJellyLevelUpToTheTop) {
    Boot(true);
    ASSERT_TRUE(menu()->owner().activeInHierarchy());
    game->mgm().GameStart();
    game->h().Step(30);
    Open();
    int level = game->mgm().GetLastJellyLevel();
    ASSERT_TRUE(Press("JellyLevel Up"));
    EXPECT_EQ(game->mgm().GetLastJellyLevel(), level + 1);
    EXPECT_TRUE(menu()->isOpen()) << "the panel stays open";
    // Thirteen presses with the one above, yet the level ends at 11. At the top the button is
    // still drawn and pressing it changes nothing, so Press keeps returning true.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Press("JellyLevel Up"));
    EXPECT_EQ(game->mgm().GetLastJellyLevel(), 11);

    ASSERT_TRUE(Press("GameOver"));
    EXPECT_FALSE(menu()->isOpen());
    // The panel closes at once, but the game may need more frames to be decided.
    EXPECT_TRUE(game->StepUntil([&] { return game->mgm().isGameDecided; }, 5));
}

TEST_F(DeveloperMenu, SkipsAClassicStage) {
    Boot(true);
    game->mgm().GameStart();
    game->h().Step(30);
    int stage = DataManager::Instance()->GetCurrentPlayLevel();
    Open();
    ASSERT_TRUE(Press("Classic_LevelClear"));
    EXPECT_FALSE(menu()->isOpen());
    EXPECT_TRUE(
        game->StepUntil([&] { return DataManager::Instance()->GetCurrentPlayLevel() == stage + 1; }, 10));
}

TEST_F(DeveloperMenu, ARecordEditAsksFirstAndLastsAcrossARestart) {
    testing_support::TempFolder store;
    Boot(true, store.path());
    DataManager::Instance()->SetBestScore_TimeAttack(500);
    // A rank other than 0, so the check after the restart shows that clearing the score cleared
    // the rank as well.
    DataManager::Instance()->SetPrevRank_TimeAttack(3);
    Open();
    ASSERT_TRUE(Press("TimeAttackScore 0"));
    EXPECT_FALSE(menu()->pendingQuestion().empty());
    EXPECT_EQ(DataManager::Instance()->GetBestScore_TimeAttack(), 500) << "nothing changes before the answer";
    ASSERT_TRUE(Press("NO"));
    EXPECT_EQ(DataManager::Instance()->GetBestScore_TimeAttack(), 500);
    ASSERT_TRUE(Press("TimeAttackScore 0"));
    ASSERT_TRUE(Press("YES"));
    EXPECT_EQ(DataManager::Instance()->GetBestScore_TimeAttack(), 0);

    // Same folder, new scene: the zeros below must have been stored, not just held by the first
    // run.
    Boot(true, store.path());
    EXPECT_EQ(DataManager::Instance()->GetBestScore_TimeAttack(), 0);
    EXPECT_EQ(DataManager::Instance()->GetPrevRank_TimeAttack(), 0);
}

TEST_F(DeveloperMenu, DataClearNQuitAsksThenClearsEverythingAndQuits) {
    Boot(true);
    DataManager::Instance()->SetBestScore_TimeAttack(700);
    DataManager::Instance()->SetCurrentPlayLevel(4);
    Open();
    ASSERT_TRUE(Press("DataClearNQuit"));
    EXPECT_TRUE(PlayerPrefs::ToJson().size() > 0) << "asked, not yet cleared";
    EXPECT_FALSE(game->h().engine().quitRequested());
    ASSERT_TRUE(Press("YES"));
    EXPECT_TRUE(game->StepUntil([&] { return game->h().engine().quitRequested(); }, 2));
    EXPECT_EQ(DataManager::Instance()->GetBestScore_TimeAttack(), 0);
    // A cleared stage reads 1, the first stage, not 0.
    EXPECT_EQ(DataManager::Instance()->GetCurrentPlayLevel(), 1);
}

// The developer service: the ranking service with its developer routes, on loopback.
class DeveloperRanking : public DeveloperMenu {
protected:
    // Order matters: the service must be running before its address is known, and the address must
    // be in the environment before the scene boots.
    void SetUp() override {
        ranking::RankingService::Options o;
        // Port 0 lets the system pick a free port, so url() is the only way to learn the address.
        o.port = 0;
        o.developer = true;
        o.store = "sqlite:" + (folder / "service.db").string();
        service = std::make_unique<ranking::RankingService>(o);
        auto started = service->Start();
        ASSERT_TRUE(started.ok()) << started.error();
        setenv("JELLYBOX_RANKING_URL", service->url().c_str(), 1);
        setenv("JELLYBOX_RANKING_DEVELOPER_URL", service->url().c_str(), 1);
        Boot(true);
        // The scene gets its user from the service in the background. The name is copied to me
        // because clearing the data erases it from DataManager while the boards still list it.
        ASSERT_TRUE(Await([] { return DataManager::Instance()->GetCreateUserInfoComplete(); }));
        me = DataManager::Instance()->GetUserInfo().nickName;
    }
    void TearDown() override {
        // The scene stops first, while the service it talks to can still answer.
        DeveloperMenu::TearDown();
        service.reset();
    }
    // The board's list as the service gives it to `name`.
    nlohmann::json Board(int board, const std::string& name) {
        httplib::Client http(service->url());
        nlohmann::json body = {{"nickName", name}, {"nationCode", "US"}, {"gameLevel", board}};
        auto res = http.Post("/ranking/simple/top/list/5be07d19f62a4c3e9a81d0b7c54e2f63", body.dump(),
                             "application/json");
        // EXPECT, because ASSERT can't be used in a function that returns a value. Without an
        // answer the caller gets a null JSON value.
        EXPECT_TRUE(res && res->status == 200);
        return res ? nlohmann::json::parse(res->body) : nlohmann::json{};
    }

    testing_support::TempFolder folder;
    std::unique_ptr<ranking::RankingService> service;
    std::string me;
};

TEST_F(DeveloperRanking, DataClearNQuitPostsMadeUpScoresUnderTheIdentityItHadBeforeClearing) {
    Open();
    ASSERT_TRUE(Press("DataClearNQuit"));
    ASSERT_TRUE(Press("YES"));
    // The boards are read straight after this, so the test also requires that quitting waits until
    // both scores are stored.
    ASSERT_TRUE(Await([&] { return game->h().engine().quitRequested(); }));
    EXPECT_FALSE(DataManager::Instance()->GetCreateUserInfoComplete()) << "the identity went with the rest";
    for (int board : {0, 1}) {
        nlohmann::json list = Board(board, me);
        ASSERT_EQ(list["rankingList"].size(), 1u) << board;
        EXPECT_EQ(list["rankingList"][0]["nickName"], me);
        int score = list["rankingList"][0]["gameScore"].get<int>();
        EXPECT_GE(score, 1);
        EXPECT_LE(score, 999);
    }
}

TEST_F(DeveloperRanking, AScoreResetEmptiesTheBoardThroughItsResetRoute) {
    // Puts 250 on board 1 first and checks that it is listed; otherwise an empty board after the
    // reset would prove nothing.
    JsonRequest::Instance()->RequestDeveloperScore(DataManager::Instance()->GetUserInfo(),
                                                   DataManager::Instance()->GetRankingSecret(), 250, 1);
    ASSERT_TRUE(Await([] { return JsonRequest::Instance()->developerRequestsInFlight() == 0; }));
    ASSERT_EQ(Board(1, me)["rankingList"].size(), 1u);
    Open();
    ASSERT_TRUE(Press("InfiniteScore 0"));
    ASSERT_TRUE(Press("YES"));
    ASSERT_TRUE(Await([] { return JsonRequest::Instance()->developerRequestsInFlight() == 0; }));
    EXPECT_TRUE(Board(1, me)["rankingList"].empty());
    // A player who isn't on the board has rank 0.
    EXPECT_EQ(Board(1, me)["myRanking"], 0);
}

TEST_F(DeveloperMenu, MadeUpScoresGoNowhereButToALoopbackDeveloperService) {
    setenv("JELLYBOX_RANKING_DEVELOPER_URL", "https://ranking.example.com", 1);
    Boot(true);
    // No service runs in this test to hand out a user, so one is set by hand. A missing identity
    // then can't be the reason why nothing is sent.
    DataManager::Instance()->SetUserInfo({"Someone", "JP"});
    DataManager::Instance()->SetRankingSecret(std::string(64, 'a'));
    DataManager::Instance()->SetCreateUserInfoComplete();
    Open();
    ASSERT_TRUE(Press("DataClearNQuit"));
    ASSERT_TRUE(Press("YES"));
    EXPECT_EQ(JsonRequest::Instance()->developerRequestsInFlight(), 0) << "refused, not sent";
    // The refused scores don't hold up the quit.
    EXPECT_TRUE(game->StepUntil([&] { return game->h().engine().quitRequested(); }, 1));
}

}  // namespace
