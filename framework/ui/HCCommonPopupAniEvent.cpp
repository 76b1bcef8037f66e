/*
 * Plays the close clip and reports its end once the popup may go. StartCloseAni puts the back-key
 * lock in place and starts the clip; OnClipEnd leads to CompleteAnimation, which takes the lock
 * off and then raises the event.
 */
#include "framework/ui/HCCommonPopupAniEvent.h"

#include "framework/HCInputManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"

namespace HALCY::Common {

void HCCommonPopupAniEvent::Awake() {
    if (auto* anim = gameObject()->GetComponent<platform::Animation>())
        anim->onEnd += platform::MakeDelegate(this, &HCCommonPopupAniEvent::OnClipEnd);
}

void HCCommonPopupAniEvent::StartCloseAni() {
    if (HCInputManager* input = HCInputManager::Instance())
        input->RegistKeyBackClickedEvent(
            platform::MakeAction(this, &HCCommonPopupAniEvent::LockKeyBackWhileAnimation));
    auto* anim = gameObject()->GetComponent<platform::Animation>();
    if (anim) {
        // The lock is already registered here, so a clip that cannot play must still go on to
        // CompleteAnimation, or the lock would stay.
        anim->clip = kCloseClip;
        if (anim->Play(kCloseClip)) return;
    }
    // Without the clip there is nothing to wait for.
    CompleteAnimation();
}

void HCCommonPopupAniEvent::CompleteAnimation() {
    if (HCInputManager::IsCreateSingleton())
        HCInputManager::Instance()->UnRegistKeyBackClickedEvent(
            platform::MakeAction(this, &HCCommonPopupAniEvent::LockKeyBackWhileAnimation));
    onCompleteAnimation();
}

// An object disabled in the middle of the clip may not reach its end, so the lock is taken off
// here too.
void HCCommonPopupAniEvent::OnDisable() {
    if (HCInputManager::IsCreateSingleton())
        HCInputManager::Instance()->UnRegistKeyBackClickedEvent(
            platform::MakeAction(this, &HCCommonPopupAniEvent::LockKeyBackWhileAnimation));
}

void HCCommonPopupAniEvent::OnClipEnd(const std::string& clip) {
    // Other clips on the same Animation may end as well; only the close clip completes the close.
    if (clip == kCloseClip) CompleteAnimation();
}

}  // namespace HALCY::Common
