/*
 * Registers a builder with the scene loader; when it runs, it creates the consent flow and the
 * splash and connects them. RecordAdultConsent works without a scene, setting the same flow's
 * answers through its static setters.
 */
#include "game/scenes/BootScene.h"

#include "game/gdpr/GDPRFlowUI.h"
#include "game/scenes/ConsentTemplates.h"
#include "game/scenes/SplashScene.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"

using TillowPackage::GDPR::GDPRFlowUI;

namespace {

void BuildBoot(platform::Scene& scene) {
    RegisterConsentTemplates();
    auto* flow = scene.CreateObject("GDPRFlowUI")->AddComponent<GDPRFlowUI>();
    flow->_viewType = GDPRFlowUI::ViewType::Text;
    auto* splash = scene.CreateObject("SplashScene")->AddComponent<SplashScene>();
    // The splash reaches the flow only through this pointer, so the flow is created first.
    splash->gDPRFlowUI = flow;
}

}  // namespace

void RegisterBootScene() { platform::SceneLoader::Register(kBootSceneName, BuildBoot); }

void RecordAdultConsent() {
    // The country check answers "regulated" on this platform; an adult then passes the age check.
    GDPRFlowUI::SetIs_COPPA_GDPR_Country(true);
    GDPRFlowUI::SetIs_COPPA_GDPR(false);
    GDPRFlowUI::SetIs_Under_18(false);
    GDPRFlowUI::Set_Check_COPPA_GDPR();
    GDPRFlowUI::SetTermsAgree(true);
}
