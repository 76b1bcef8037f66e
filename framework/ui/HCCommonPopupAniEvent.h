#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace HALCY::Common {

// Drives a dialog's close animation: the clip "Common_System_Close" of the Animation on the same
// object. While it runs, a do-nothing callback on top of the framework back-key router swallows
// every press, so the dialog cannot close twice; the end of the clip raises onCompleteAnimation.
class HCCommonPopupAniEvent : public platform::Behaviour {
    JB_COMPONENT(HCCommonPopupAniEvent)
public:
    static constexpr const char* kCloseClip = "Common_System_Close";

    HCCommonPopupAniEvent() = default;
    HCCommonPopupAniEvent(const HCCommonPopupAniEvent& o) : Behaviour(o) {}

    platform::Event<> onCompleteAnimation;

    void StartCloseAni();
    void CompleteAnimation();
    void LockKeyBackWhileAnimation() {}

    void Awake() override;
    void OnDisable() override;

private:
    void OnClipEnd(const std::string& clip);
};

}  // namespace HALCY::Common
