#pragma once
#include "game/gdpr/TermsBase.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Canvas;
class SceneObject;
class Text;
}  // namespace platform
namespace Brimwell {
class BWWebView;
}

namespace TillowPackage::GDPR {

// The web consent popup: the terms of use and the privacy policy as pages. Agreeing needs a
// network; without one an alert shows for two seconds.
class GDPRTermsWeb : public TermsBase {
    JB_COMPONENT(GDPRTermsWeb)
public:
    static constexpr float kAlertSeconds = 2;

    GDPRTermsWeb() = default;
    GDPRTermsWeb(const GDPRTermsWeb& o)
        : TermsBase(o),
          termsTitle(o.termsTitle),
          termsWebView(o.termsWebView),
          privacyPolicyTitle(o.privacyPolicyTitle),
          privacyPolicyDesc(o.privacyPolicyDesc),
          privacyPolicyWebView(o.privacyPolicyWebView),
          agreeButton(o.agreeButton),
          cancleButton(o.cancleButton),
          startButton(o.startButton),
          networkAlertForAgree(o.networkAlertForAgree),
          networkAlertForStart(o.networkAlertForStart) {}

    platform::Ref<platform::Text> termsTitle;
    platform::Ref<Brimwell::BWWebView> termsWebView;
    platform::Ref<platform::Text> privacyPolicyTitle, privacyPolicyDesc;
    platform::Ref<Brimwell::BWWebView> privacyPolicyWebView;
    platform::Ref<platform::Button> agreeButton, cancleButton, startButton;
    platform::Ref<platform::SceneObject> networkAlertForAgree, networkAlertForStart;
    platform::Ref<platform::Button> currentAgreeButton, currentCancleButton;
    platform::Ref<platform::SceneObject> currentNetworkAlert;
    platform::Event<> onAgree;
    platform::Event<> onCancle;

    void SetUICanvas(platform::Canvas* canvas);
    bool alertRunning() const { return alertRunning_; }

    void OnClickAgree() { onAgree(); }
    void OnClickCancle() { onCancle(); }
    void SetContent();
    // Shows the current alert for kAlertSeconds, starting over when it already shows.
    void ShowNetworkAlert();
    void Reload();

    void Start() override;

private:
    platform::Ref<platform::Canvas> _uiCanvas;
    bool alertRunning_ = false;
};

}  // namespace TillowPackage::GDPR
