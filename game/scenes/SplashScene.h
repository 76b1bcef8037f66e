#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace TillowPackage::GDPR {
class GDPRFlowUI;
}
class SplashPopup;

// The boot scene's controller: loads the texts in the stored language, brings up the popup
// stack, shows the logo and, when the logo asks, starts the consent flow; agreement loads
// "MainGame". A flow that cannot run shows a message whose button quits, so the player is never
// left on the logo.
class SplashScene : public platform::Behaviour {
    JB_COMPONENT(SplashScene)
public:
    static constexpr int kFailedFlowText = 20202;
    static constexpr int kQuitText = 20203;
    static constexpr int kAgeGateFailText = 20001;

    platform::Ref<TillowPackage::GDPR::GDPRFlowUI> gDPRFlowUI;
    platform::Ref<SplashPopup> splashPopup;

    void Start() override;
    void ClickConnect();
    void ShowGDPR();
    void GDPRArgre();
    void GDPRDisagree();
    void GDPRNetworkError();
    void AgeGateFailFlow();
};
