/*
 * Runs the first-start sequence as a chain of callbacks. Start prepares texts, language and popup
 * stack, then shows the logo popup, whose ClickConnect event leads to ShowGDPR. That method passes
 * the tracking status to the consent flow and binds one handler to each outcome. GDPRArgre is the
 * one handler that loads the play scene; GDPRDisagree also serves as the fallback when no flow is
 * assigned.
 */
#include "game/scenes/SplashScene.h"

#include "framework/localization/HCLocalizationManager.h"
#include "framework/log/HCLogUtility.h"
#include "framework/ui/HCUIManager.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "game/panels/CommonPopup.h"
#include "game/panels/SplashPopup.h"
#include "game/records/DataManager.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/internal/PopupStack.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/device/AppTracking.h"

using HALCY::Common::HCLocalizationManager;
using HALCY::Common::HCLogUtility;
using TillowPackage::GDPR::GDPRFlowUI;

void SplashScene::Start() {
    LoadStringTables();
    // Both managers take the stored language (or the system's) before anything shows.
    DataManager::SetLanguage(DataManager::GetLanguage());
    HALCY::Common::HCUIManager* ui = SetUpPopupStack();
    if (!ui) return;
    // The template is registered inside SetUpPopupStack, so the stack has to come first. The cast
    // gives null for a popup of another type, and then nothing is subscribed.
    splashPopup = dynamic_cast<SplashPopup*>(ui->ShowPopupLegacy(SplashPopup::kTemplate));
    if (splashPopup) splashPopup->ClickConnect += platform::MakeAction(this, &SplashScene::ClickConnect);
}

void SplashScene::ClickConnect() { ShowGDPR(); }

void SplashScene::ShowGDPR() {
    // With no flow assigned there are no outcome events to wait for, so this case is handled like
    // a failed flow and ends in the quit message.
    GDPRFlowUI* flow = gDPRFlowUI.get();
    if (!flow) {
        GDPRDisagree();
        return;
    }
    // This platform has no tracking prompt: its status is always "restricted".
    flow->OnAuthorizationRequestDone(
        static_cast<GDPRFlowUI::AuthorizationStatus>(platform::AppTracking::Status()));
    // The flow decides on a later frame, so listening from here on hears every outcome.
    flow->onCompleteFlow += platform::MakeAction(this, &SplashScene::GDPRArgre);
    flow->onFailedFlow += platform::MakeAction(this, &SplashScene::GDPRDisagree);
    flow->onNetworkErrorFlow += platform::MakeAction(this, &SplashScene::GDPRNetworkError);
    flow->onAgeGateFailFlow += platform::MakeAction(this, &SplashScene::AgeGateFailFlow);
}

void SplashScene::GDPRArgre() {
    HCLogUtility::Log("GDPRArgre");
    platform::SceneLoader::LoadAsync("MainGame");
}

void SplashScene::GDPRDisagree() {
    HCLogUtility::Log("GDPRDisagree");
    platform::Debug::LogError("The first-start flow could not run; the player is offered to quit");
    HCLocalizationManager* loc = HCLocalizationManager::Instance();
    // Without a localization manager the message text is empty, but the popup is still requested
    // with its quit action.
    CommonPopup* popup = CommonPopup::ShowCommonPopup(loc ? loc->GetString(kFailedFlowText) : "",
                                                      [] { platform::Engine::Get().RequestQuit(); });
    if (!popup) return;
    popup->SetBtnActive(false, false, true);
    // Takes the string id itself, unlike the message above, which is looked up first.
    popup->SetConfirmText(kQuitText);
}

void SplashScene::GDPRNetworkError() { HCLogUtility::Log("GDPRNetworkError"); }

void SplashScene::AgeGateFailFlow() {
    HCLocalizationManager* loc = HCLocalizationManager::Instance();
    CommonPopup* popup = CommonPopup::ShowCommonPopup(loc ? loc->GetString(kAgeGateFailText) : "");
    if (popup) popup->SetBtnActive(false, false, true);
    HCLogUtility::Log("AgeGateFailFlow");
}
