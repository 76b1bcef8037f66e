#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/devmenu/EasterEggCustom.h"
#include "game/play/MainGameManager.h"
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
#include "tests/support/TempFolder.h"
#include "tests/support/game/GameScene.h"

using Brimwell::EasterEgg::EasterEggCustom;
using namespace platform;

namespace {

// The play scene with the immediate-mode GUI on a headless display, so that the menu's
// buttons are drawn and pressed by taps like a developer's.
class DeveloperMenu : public ::testing::Test {
protected:
    void Boot(bool developer, std::optional<std::filesystem::path> store = std::nullopt) {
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
        game->h().Step();
    }
    void TearDown() override {
        game.reset();
        Display::Close();
    }

    // The menu, active or not.
    EasterEggCustom* menu() {
        Scene* scene = SceneLoader::GetSceneByName("MainGame");
        SceneObject* o = scene ? scene->Find("UI_Canvas/Panel/EasterEgg") : nullptr;
        return o ? o->GetComponent<EasterEggCustom>() : nullptr;
    }
    Vec2 HiddenButton() { return menu()->easterButton->GetComponent<RectTransform>()->screenRect().center(); }
    std::optional<Rect> Control(const std::string& text) {
        for (const GuiWidgets::Control& c : GuiWidgets::controls())
            if (c.text == text) return c.screenRect;
        return std::nullopt;
    }
    // Taps a button of the open panel; false when it is not drawn.
    bool Press(const std::string& text) {
        std::optional<Rect> at = Control(text);
        if (!at) return false;
        game->Tap(at->center());
        game->h().Step();
        return true;
    }
    void Open() {
        game->Tap(HiddenButton());
        game->h().Step();
        ASSERT_TRUE(menu()->isOpen());
    }

    std::unique_ptr<testing_support::GameScene> game;
};

TEST_F(DeveloperMenu, WithoutTheSwitchNothingIsThereToTap) {
    Boot(false);
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(menu()->owner().activeInHierarchy()) << "the menu turns itself off";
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
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Press("JellyLevel Up"));
    EXPECT_EQ(game->mgm().GetLastJellyLevel(), 11);

    ASSERT_TRUE(Press("GameOver"));
    EXPECT_FALSE(menu()->isOpen());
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
    EXPECT_EQ(DataManager::Instance()->GetCurrentPlayLevel(), 1);
}

}  // namespace
