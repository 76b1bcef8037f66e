/*
 * Shows the consent documents as web pages and warns when there is no network. SetUICanvas comes
 * first, then Start picks the buttons and alert and gives the views their addresses.
 */
#include "game/gdpr/GDPRTermsWeb.h"

#include "brimwell/WebView/BWWebView.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "game/gdpr/Settings.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace TillowPackage::GDPR {
namespace {

constexpr const char* kAlertRoutine = "coNetworkAlert";

}  // namespace

void GDPRTermsWeb::SetUICanvas(Canvas* canvas) { _uiCanvas = canvas; }

void GDPRTermsWeb::Start() {
    // The alert follows the button set: a minor gets the one for the start button.
    currentNetworkAlert = SetUpButtons() ? networkAlertForStart : networkAlertForAgree;
    SetContent();
}

void GDPRTermsWeb::SetContent() {
    const Settings* s = Settings::instance();
    // The views load their pages when they start, which is after this.
    if (privacyPolicyWebView && s) {
        privacyPolicyWebView->SetURL(GDPRFlowUI::Is_COPPA_GDPR_Country() ? s->PrivacyPolicyGDPRWeb()
                                                                         : s->PrivacyPolicyWeb());
        privacyPolicyWebView->SetUICanvas(_uiCanvas.get());
    }
    SetConsentTexts();
    if (termsWebView && s) {
        termsWebView->SetURL(s->TermsOfUseWeb());
        termsWebView->SetUICanvas(_uiCanvas.get());
    }
}

void GDPRTermsWeb::ShowNetworkAlert() {
    // Ends the earlier timer, which would hide the alert too soon: shown at 0 s and again at 1.5
    // s, it stays until 3.5 s instead of 2 s.
    StopRoutine(kAlertRoutine);
    alertRunning_ = true;
    Ref<SceneObject> alert = currentNetworkAlert;
    if (alert) alert->SetActive(true);
    // The Refs are passed as parameters because a coroutine keeps its parameters, while captures
    // would die with the temporary lambda before the wait is over.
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
