#include "game/gdpr/GDPRTermsWeb.h"

#include "brimwell/WebView/BWWebView.h"
#include "framework/localization/HCLocalizationManager.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "game/gdpr/Settings.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using HALCY::Common::HCLocalizationManager;
using namespace platform;

namespace TillowPackage::GDPR {
namespace {

constexpr const char* kAlertRoutine = "coNetworkAlert";

void SetTitle(const Ref<Text>& text, int id) {
    if (text) text->SetText(HCLocalizationManager::Instance()->GetString(id));
}

}  // namespace

void GDPRTermsWeb::SetUICanvas(Canvas* canvas) { _uiCanvas = canvas; }

void GDPRTermsWeb::Start() {
    bool minor = GDPRFlowUI::Is_COPPA_GDPR() || GDPRFlowUI::Is_Under_18();
    currentAgreeButton = minor ? startButton : agreeButton;
    currentCancleButton = minor ? Ref<Button>() : cancleButton;
    currentNetworkAlert = minor ? networkAlertForStart : networkAlertForAgree;
    if (startButton) startButton->gameObject()->SetActive(minor);
    if (agreeButton) agreeButton->gameObject()->SetActive(!minor);
    if (cancleButton) cancleButton->gameObject()->SetActive(!minor);
    if (currentAgreeButton) currentAgreeButton->onClick += MakeAction(this, &GDPRTermsWeb::OnClickAgree);
    if (currentCancleButton) currentCancleButton->onClick += MakeAction(this, &GDPRTermsWeb::OnClickCancle);
    SetContent();
}

void GDPRTermsWeb::SetContent() {
    const Settings* s = Settings::instance();
    bool regulated = GDPRFlowUI::Is_COPPA_GDPR_Country();
    // The views load their pages when they start, which is after this.
    if (privacyPolicyWebView && s) {
        privacyPolicyWebView->SetURL(regulated ? s->PrivacyPolicyGDPRWeb() : s->PrivacyPolicyWeb());
        privacyPolicyWebView->SetUICanvas(_uiCanvas.get());
    }
    SetTitle(termsTitle, regulated ? 20123 : 20102);
    SetTitle(privacyPolicyTitle, regulated ? 20124 : 20103);
    SetTitle(privacyPolicyDesc, regulated ? 20125 : 20122);
    if (termsWebView && s) {
        termsWebView->SetURL(s->TermsOfUseWeb());
        termsWebView->SetUICanvas(_uiCanvas.get());
    }
}

void GDPRTermsWeb::ShowNetworkAlert() {
    StopRoutine(kAlertRoutine);
    alertRunning_ = true;
    Ref<SceneObject> alert = currentNetworkAlert;
    if (alert) alert->SetActive(true);
    StartRoutine(kAlertRoutine, [](Ref<GDPRTermsWeb> self, Ref<SceneObject> shown) -> Routine {
        co_await WaitSeconds(kAlertSeconds);
        if (shown) shown->SetActive(false);
        if (self) self->alertRunning_ = false;
    }(Ref<GDPRTermsWeb>(this), alert));
}

void GDPRTermsWeb::Reload() {
    if (termsWebView) termsWebView->Reload();
    if (privacyPolicyWebView) privacyPolicyWebView->Reload();
}

}  // namespace TillowPackage::GDPR
