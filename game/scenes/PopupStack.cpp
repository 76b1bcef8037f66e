#include "game/scenes/internal/PopupStack.h"

#include "framework/ui/HCCommonPopupTemplates.h"
#include "framework/ui/HCUIManager.h"
#include "framework/ui/HCUITemplates.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

using HALCY::Common::HCUIManager;

HCUIManager* SetUpPopupStack() {
    HCUIManager* ui = HCUIManager::Instance();
    if (!ui || ui->bInitializedUIManager) return ui;
    if (!platform::Resources::LoadTemplate(HCUIManager::kLayerTemplate)) {
        HALCY::Common::HCUITemplates::RegisterLayerTemplate();
        HALCY::Common::HCCommonPopupTemplates::Register();
        RegisterStartupPopupTemplates();
    }
    if (!ui->gameObject()->Find("UICamera")) {
        auto* camera = ui->gameObject()->CreateChild("UICamera")->AddComponent<platform::Camera>();
        camera->cullingMask = 0;  // the layers are screen-space: nothing of the world is its to draw
        camera->depth = 100;
    }
    ui->canvasTagList = {"UI", "CommonPopup", "System"};
    ui->InitUIManager();
    return ui;
}
