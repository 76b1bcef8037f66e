#pragma once
#include <cstdint>

#include "game/gdpr/TermsType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/device/LocalTime.h"

namespace TillowPackage::GDPR {

class TermsUI;

// The first-start consent flow: the age gate (birth-date popup) and agreement to the terms and
// privacy policy, stored so that later starts go straight through. Reports one of four results.
// The decision runs on a later frame than the start, so listeners may be attached after it.
class GDPRFlowUI : public platform::Behaviour {
    JB_COMPONENT(GDPRFlowUI)
public:
    enum class ViewType { Text = 0, Web = 1 };
    enum class AuthorizationStatus { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

    static constexpr const char* Is_Check_COPPA_GDPR_Key = "GDPRFlow_Is_Check_COPPA_GDPR";
    static constexpr const char* Is_COPPA_GDPR_CountryKey = "GDPRFlow_Is_COPPA_GDPR_Country";
    static constexpr const char* Is_COPPA_GDPR_Key = "GDPRFlow_Is_COPPA_GDPR";
    static constexpr const char* Is_Under_18_Key = "GDPRFlow_Is_Under_18";
    static constexpr const char* TermsAgreeKey = "GDPRFlow_TermsAgree";
    // Set after an under-age answer; only clearing the player's data lets the gate be asked anew.
    static constexpr const char* Age_Gate_Failed_Key = "GDPRFlow_Age_Gate_Failed";

    GDPRFlowUI() = default;
    GDPRFlowUI(const GDPRFlowUI& o)
        : Behaviour(o), _viewType(o._viewType), _checkCoppa(o._checkCoppa), _checkGDPR(o._checkGDPR) {}

    ViewType _viewType = ViewType::Text;
    bool _checkCoppa = true;
    bool _checkGDPR = true;
    platform::Event<> onAgeGateFailFlow;
    platform::Event<> onCompleteFlow;
    platform::Event<> onFailedFlow;
    platform::Event<> onNetworkErrorFlow;
    bool initalized = false;
    int32_t ageGate = 0;

    void StartFlow() { OnAuthorizationRequestDone(AuthorizationStatus::AUTHORIZED); }
    void OnAuthorizationRequestDone(AuthorizationStatus status);
    void CheckIsCOPPA_GDPR_Country();
    bool StartAgeCheck();
    void OnConfirmDateInput(const platform::DateTime& date);
    bool ShowTermsUI();
    bool ShowTermsWebUI();
    void Initalize() {}
    // A text terms viewer under the popup manager's canvas "CommonPopup", closing and destroying
    // itself; nullptr without that canvas. bAgreeBtn has no effect.
    static TermsUI* ShowNormalTermUI(TermsType termsType, bool bAgreeBtn);

    static bool DidTermsAgree();
    static void SetTermsAgree(bool value);
    static bool Is_Check_COPPA_GDPR();
    static void Set_Check_COPPA_GDPR();
    static bool Is_COPPA_GDPR_Country();
    static void SetIs_COPPA_GDPR_Country(bool value);
    static bool Is_COPPA_GDPR();
    static void SetIs_COPPA_GDPR(bool value);
    static bool Is_Under_18();
    static void SetIs_Under_18(bool value);
    static bool Did_Age_Gate_Fail();

    void OnDestroy() override;

private:
    // Opens the consent popup of _viewType; false when it could not be opened.
    bool ShowConsent();
};

}  // namespace TillowPackage::GDPR
