#pragma once
#include "game/gdpr/GDPRTermsBase.h"
#include "platform/core/Ref.h"

namespace platform {
class Canvas;
class SceneObject;
}  // namespace platform
namespace Brimwell {
class BWWebView;
}

namespace TillowPackage::GDPR {

// The web consent popup: the terms of use and the privacy policy as pages. Agreeing needs a
// network; without one an alert shows for two seconds.
class GDPRTermsWeb : public GDPRTermsBase {
    JB_COMPONENT(GDPRTermsWeb)
public:
    static constexpr float kAlertSeconds = 2;

    GDPRTermsWeb() = default;
    GDPRTermsWeb(const GDPRTermsWeb& o)
        : GDPRTermsBase(o),
          termsWebView(o.termsWebView),
          privacyPolicyWebView(o.privacyPolicyWebView),
          networkAlertForAgree(o.networkAlertForAgree),
          networkAlertForStart(o.networkAlertForStart) {}

    platform::Ref<Brimwell::BWWebView> termsWebView;
    platform::Ref<Brimwell::BWWebView> privacyPolicyWebView;
    platform::Ref<platform::SceneObject> networkAlertForAgree, networkAlertForStart;
    platform::Ref<platform::SceneObject> currentNetworkAlert;

    void SetUICanvas(platform::Canvas* canvas);
    bool alertRunning() const { return alertRunning_; }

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
