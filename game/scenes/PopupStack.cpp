#include "game/scenes/internal/PopupStack.h"

#include "framework/ui/HCCommonPopupTemplates.h"
#include "framework/ui/HCUIManager.h"
#include "framework/ui/HCUITemplates.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

using HALCY::Common::HCUIManager;

HCUIManager* SetUpPopupStack() {
    // Registered by every scene that asks: a stack made by another set-up (a test's) lacks them.
    HALCY::Common::HCUITemplates::RegisterLayerTemplate();
    HALCY::Common::HCCommonPopupTemplates::Register();
    RegisterStartupPopupTemplates();
    RegisterTermsViewerTemplates();
    HCUIManager* ui = HCUIManager::Instance();
    if (!ui || ui->bInitializedUIManager) return ui;
    if (!ui->gameObject()->Find("UICamera")) {
        auto* camera = ui->gameObject()->CreateChild("UICamera")->AddComponent<platform::Camera>();
        camera->cullingMask = 0;  // the layers are screen-space: nothing of the world is its to draw
        camera->depth = 100;
    }
    ui->canvasTagList = {"UI", "CommonPopup", "System"};
    ui->InitUIManager();
    return ui;
}
