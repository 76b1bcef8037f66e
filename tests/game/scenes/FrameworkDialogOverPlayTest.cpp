// The framework's dialogs over the play scene: one back-key press does one thing.
#include <gtest/gtest.h>

#include "framework/ui/HCCommonPopupTemplates.h"
#include "framework/ui/HCUIHooks.h"
#include "framework/ui/HCUIManager.h"
#include "framework/ui/HCUITemplates.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "tests/support/game/GameScene.h"

using namespace HALCY::Common;

namespace {

// The step between showing the dialog and pressing the key, and the longer wait after it, keep the
// two presses apart, so each can be judged alone.
TEST(FrameworkDialogOverPlay, TheBackKeyClosesTheDialogFirstAndThenAsksToLeave) {
    testing_support::GameScene g;
    testing_support::GameScene::SkipTutorials();
    g.mgm().GameStart();
    g.h().Step(5);
    HCUITemplates::RegisterLayerTemplate();
    HCCommonPopupTemplates::Register();
    HCUIHooks::SetAddressLoader(&HCCommonPopupTemplates::LoadAddress);
    HCUIManager* ui = HCUIManager::Instance();
    // The tags are set before InitUIManager. The test then needs both canvases, UI for the draw
    // order and CommonPopup for the child count.
    ui->canvasTagList = {"UI", "CommonPopup"};
    ui->InitUIManager();
    platform::SceneObject* gameCanvas = g.h().engine().activeScene()->Find("UI_Canvas");
    ASSERT_NE(gameCanvas, nullptr);
    // A lower order would draw the framework's dialogs behind the game's own interface.
    EXPECT_GT(ui->GetCanvas("UI")->sortingOrder, gameCanvas->GetComponent<platform::Canvas>()->sortingOrder);
    int closed = 0;
    ui->ShowCommonBottomPopup("Title", "Message", "OK", "Cancel", {}, {}, [&] { ++closed; });
    g.h().Step();

    g.h().PressBack();
    g.h().StepSeconds(0.5);
    // Exactly 1, so a close callback that runs twice fails too.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ui->GetCanvasChildCount("CommonPopup"), 0);
    EXPECT_FALSE(MainGameUIManager::Instance()->isExitPopupShow) << "the same press must not ask to leave";

    g.h().PressBack();
    g.h().Step();
    EXPECT_TRUE(MainGameUIManager::Instance()->isExitPopupShow);
    // The loader is static state, so it is emptied here to keep it from reaching later tests in
    // the same process.
    HCUIHooks::SetAddressLoader({});
}

}  // namespace
