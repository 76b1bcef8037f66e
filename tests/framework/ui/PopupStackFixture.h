#pragma once
#include <gtest/gtest.h>

#include <string>

#include "framework/log/HCConfigSystem.h"
#include "framework/ui/HCUIManager.h"
#include "framework/ui/HCUITemplates.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"

namespace testing_support {

// A popup stack with the layers "UI", "CommonPopup" and "System" (bottom first) on a harness,
// with every framework log line written.
class PopupStackFixture : public ::testing::Test {
protected:
    explicit PopupStackFixture(int width = 1080, int height = 1920) : h(width, height) {
        EXPECT_TRUE(HALCY::Common::HCConfigSystem::Instance()->logLevel.Set("2", false));
        HALCY::Common::HCUITemplates::RegisterLayerTemplate();
        ui = HALCY::Common::HCUIManager::Instance();
        ui->canvasTagList = {"UI", "CommonPopup", "System"};
        ui->InitUIManager();
    }

    // A popup object (an interface rectangle with an HCUIPopup) in the scene, not yet pushed.
    HALCY::Common::HCUIPopup* Make(const std::string& name, const std::string& layer,
                                   const std::string& group = "", const std::string& tag = "") {
        platform::SceneObject* o = h.scene().CreateObject(name);
        o->AddComponent<platform::RectTransform>();
        auto* p = o->AddComponent<HALCY::Common::HCUIPopup>();
        p->canvasTag = layer;
        p->groupTag = group;
        p->popupTag = tag;
        return p;
    }
    HALCY::Common::HCUIPopup* Open(const std::string& name, const std::string& layer, bool fullscreen = false,
                                   const std::string& group = "", const std::string& tag = "") {
        return ui->ShowPopupByInstance(Make(name, layer, group, tag)->gameObject(), fullscreen);
    }
    static bool Shown(HALCY::Common::HCUIPopup* p) { return p->gameObject()->activeSelf(); }

    Harness h;
    LogCapture log;
    HALCY::Common::HCUIManager* ui = nullptr;
};

}  // namespace testing_support
