/*
 * Decides at start whether the player must give a birth date, agree to the terms, or neither.
 * StartFlow leads to CheckIsCOPPA_GDPR_Country, which completes at once, opens the age popup, or
 * goes straight to consent; a passed age check also ends in ShowConsent. The popups report back
 * through their events, and the outcome goes to listeners as one of the flow's own events. The
 * answers live as 0 or 1 in PlayerPrefs, where the consent popups read them to choose their
 * buttons and texts, so they must be stored before a popup opens.
 */
#include "game/gdpr/GDPRFlowUI.h"

#include <string>

#include "framework/ui/HCUIManager.h"
#include "framework/util/HCNative.h"
#include "game/gdpr/BWDatePickerDialog.h"
#include "game/gdpr/GDPRTerms.h"
#include "game/gdpr/GDPRTermsWeb.h"
#include "game/gdpr/InputBirthDate.h"
#include "game/gdpr/Settings.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/device/AppTracking.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"

using HALCY::Common::HCUIManager;
using HALCY::Common::HCUIPopup;
using platform::Debug;
using platform::PlayerPrefs;

namespace TillowPackage::GDPR {
namespace {

constexpr const char* kDecision = "CheckIsCOPPA_GDPR_Country";

// A key that was never stored reads as 0 and so counts as false.
bool Flag(const char* key) { return PlayerPrefs::GetInt(key, 0) == 1; }

void SetFlag(const char* key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::Save();
}

const char* StatusName(GDPRFlowUI::AuthorizationStatus status) {
    switch (status) {
        case GDPRFlowUI::AuthorizationStatus::NOT_DETERMINED: return "NOT_DETERMINED";
        case GDPRFlowUI::AuthorizationStatus::RESTRICTED: return "RESTRICTED";
        case GDPRFlowUI::AuthorizationStatus::DENIED: return "DENIED";
        case GDPRFlowUI::AuthorizationStatus::AUTHORIZED: return "AUTHORIZED";
    }
    return nullptr;
}

// Opens a popup template and finds its component; a popup without one is closed again.
template <class T>
T* Open(const platform::SceneObject* proto) {
    if (!proto) return nullptr;
    HCUIPopup* popup = HCUIManager::Instance()->ShowPopupLegacy(proto, false);
    if (!popup) return nullptr;
    T* found = popup->gameObject()->GetComponent<T>();
    if (!found) HCUIManager::Instance()->ClosePopup(popup);
    return found;
}

}  // namespace

bool GDPRFlowUI::DidTermsAgree() { return Flag(TermsAgreeKey); }
void GDPRFlowUI::SetTermsAgree(bool value) { SetFlag(TermsAgreeKey, value); }
bool GDPRFlowUI::Is_Check_COPPA_GDPR() { return Flag(Is_Check_COPPA_GDPR_Key); }
void GDPRFlowUI::Set_Check_COPPA_GDPR() { SetFlag(Is_Check_COPPA_GDPR_Key, true); }
bool GDPRFlowUI::Is_COPPA_GDPR_Country() { return Flag(Is_COPPA_GDPR_CountryKey); }
void GDPRFlowUI::SetIs_COPPA_GDPR_Country(bool value) { SetFlag(Is_COPPA_GDPR_CountryKey, value); }
bool GDPRFlowUI::Is_COPPA_GDPR() { return Flag(Is_COPPA_GDPR_Key); }
void GDPRFlowUI::SetIs_COPPA_GDPR(bool value) { SetFlag(Is_COPPA_GDPR_Key, value); }
bool GDPRFlowUI::Is_Under_18() { return Flag(Is_Under_18_Key); }
void GDPRFlowUI::SetIs_Under_18(bool value) { SetFlag(Is_Under_18_Key, value); }
bool GDPRFlowUI::Did_Age_Gate_Fail() { return Flag(Age_Gate_Failed_Key); }

// The status is only logged; whatever it is, the flow goes on to the country decision.
void GDPRFlowUI::OnAuthorizationRequestDone(AuthorizationStatus status) {
    if (const char* name = StatusName(status)) Debug::Log(std::string("AuthorizationStatus: ") + name);
    // Only whether an identifier exists is logged, never the identifier itself.
    Debug::Log(std::string("IDFA: ") +
               (platform::AppTracking::AdvertisingIdentifier().empty() ? "null" : "present"));
    Invoke(kDecision, 0, [this] { CheckIsCOPPA_GDPR_Country(); });
}

void GDPRFlowUI::CheckIsCOPPA_GDPR_Country() {
    Debug::Log("CheckIsCOPPA_GDPR_Country");
    if (!Settings::instance()) {
        onFailedFlow();
        return;
    }
    bool agreed = DidTermsAgree();
    // Both flags are needed to skip the flow. An agreement without a finished check still goes
    // through the country decision below.
    if (agreed && Is_Check_COPPA_GDPR()) {
        onCompleteFlow();
        return;
    }
    if (HALCY::Common::HCNative::Is_COPPA_GDPR_Country(ageGate)) {
        // The strictest answers are stored before the age is known, so a player who leaves at the
        // birth-date popup is treated as a minor. The check key is left out on purpose of this
        // group: it is written only once the age gate is passed.
        PlayerPrefs::Atomically([] {
            PlayerPrefs::SetInt(Is_COPPA_GDPR_CountryKey, 1);
            PlayerPrefs::SetInt(Is_COPPA_GDPR_Key, 1);
            PlayerPrefs::SetInt(Is_Under_18_Key, 1);
        });
        PlayerPrefs::Save();
        if (!StartAgeCheck()) onFailedFlow();
        return;
    }
    // Outside these countries no age is asked, so the check is marked done together with the
    // cleared flags.
    PlayerPrefs::Atomically([] {
        PlayerPrefs::SetInt(Is_COPPA_GDPR_CountryKey, 0);
        PlayerPrefs::SetInt(Is_COPPA_GDPR_Key, 0);
        PlayerPrefs::SetInt(Is_Under_18_Key, 0);
        PlayerPrefs::SetInt(Is_Check_COPPA_GDPR_Key, 1);
    });
    PlayerPrefs::Save();
    // The terms were agreed to earlier and only the country check was open, so no second consent
    // is asked for.
    if (agreed) {
        onCompleteFlow();
        return;
    }
    if (!ShowConsent()) onFailedFlow();
}

bool GDPRFlowUI::StartAgeCheck() {
    const Settings* s = Settings::instance();
    InputBirthDate* popup = s ? Open<InputBirthDate>(s->InputBirthDate()) : nullptr;
    if (!popup) return false;
    popup->onConfirmDate += MakeDelegate(this, &GDPRFlowUI::OnConfirmDateInput);
    return true;
}

// Sorts the answer into refused, failed or passed. With an ageGate of 16, an age of 15 fails, 16
// passes but is stored as under 18, and 18 passes as an adult. A failure stored earlier wins over
// any age, even 0 or less.
void GDPRFlowUI::OnConfirmDateInput(const platform::DateTime& date) {
    int32_t age = InputBirthDate::GetAge(date);
    Debug::Log("ageGate = " + std::to_string(ageGate) + ", curAge = " + std::to_string(age));
    // A birth date in the future or this very year means the device's clock is wrong.
    if (age <= 0 && !Did_Age_Gate_Fail()) {
        Debug::LogWarning("Birth date refused: the device's date gives an age of " + std::to_string(age));
        // Nothing is stored and no event is raised, so the player can confirm another date.
        return;
    }
    // An under-age answer stands on this installation: a child cannot go back and pick an
    // older date.
    if (Did_Age_Gate_Fail() || age < ageGate) {
        SetFlag(Age_Gate_Failed_Key, true);
        onAgeGateFailFlow();
        return;
    }
    // The country flag is not touched: the consent popup still shows the regulated texts, while
    // its buttons now follow Is_Under_18.
    PlayerPrefs::Atomically([age] {
        PlayerPrefs::SetInt(Is_COPPA_GDPR_Key, 0);
        PlayerPrefs::SetInt(Is_Under_18_Key, age < 18 ? 1 : 0);
        PlayerPrefs::SetInt(Is_Check_COPPA_GDPR_Key, 1);
    });
    PlayerPrefs::Save();
    if (!ShowConsent()) onFailedFlow();
}

bool GDPRFlowUI::ShowConsent() { return _viewType == ViewType::Text ? ShowTermsUI() : ShowTermsWebUI(); }

bool GDPRFlowUI::ShowTermsUI() {
    const Settings* s = Settings::instance();
    GDPRTerms* popup = s ? Open<GDPRTerms>(s->GDPRTerms()) : nullptr;
    if (!popup) return false;
    // The flow is held as a Ref and tested when the player agrees, so the agreement is stored even
    // if the flow object is gone by then.
    popup->onAgree += [flow = platform::Ref<GDPRFlowUI>(this)] {
        // Stored before the event, so listeners of onCompleteFlow already read DidTermsAgree as
        // true.
        SetTermsAgree(true);
        if (flow) flow->onCompleteFlow();
    };
    popup->onCancle += [] { platform::Engine::Get().RequestQuit(); };
    return true;
}

bool GDPRFlowUI::ShowTermsWebUI() {
    const Settings* s = Settings::instance();
    const platform::SceneObject* proto = s ? s->GDPRTermsWeb() : nullptr;
    if (!proto) return false;
    HCUIManager* ui = HCUIManager::Instance();
    HCUIPopup* opened = ui->ShowPopupLegacy(proto, false);
    if (!opened) return false;
    auto* popup = opened->gameObject()->GetComponent<GDPRTermsWeb>();
    if (!popup) {
        platform::Destroy(opened->gameObject());
        return false;
    }
    // The popup's Start passes this canvas on to both web views, so it has to be set before Start
    // runs.
    popup->SetUICanvas(ui->GetCanvas("UI"));
    platform::Ref<GDPRTermsWeb> shown(popup);
    popup->onAgree += [flow = platform::Ref<GDPRFlowUI>(this), shown] {
        // The network is tested at each tap, not when the popup opens, so a connection lost or
        // regained in between counts.
        if (!platform::Device::IsInternetReachable()) {
            // Nothing is stored: the player can tap again once the network is back.
            if (shown) shown->ShowNetworkAlert();
            if (flow) flow->onNetworkErrorFlow();
            return;
        }
        SetTermsAgree(true);
        if (flow) flow->onCompleteFlow();
    };
    popup->onCancle += [] { platform::Engine::Get().RequestQuit(); };
    return true;
}

void GDPRFlowUI::OnDestroy() {
    // Asks whether the manager exists before using it, since at shutdown it may not be there when
    // this object is destroyed.
    if (HCUIManager::IsCreateSingleton()) HCUIManager::Instance()->CloseAllByGroupTag("GDPR");
}

}  // namespace TillowPackage::GDPR
