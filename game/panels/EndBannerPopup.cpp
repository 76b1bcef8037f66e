/*
 * Opens the result and then hides the banner, after a 2-second timer or a press, which cancels
 * that timer.
 */
#include "game/panels/EndBannerPopup.h"

#include "game/play/MainGameManager.h"

void EndBannerPopup::InitUI() {
    Invoke("OnNextStep", 2.0f, [this] { OnNextStep(); });
}

void EndBannerPopup::OnClickBtn() {
    CancelInvoke("OnNextStep");
    OnNextStep();
}

void EndBannerPopup::OnNextStep() {
    CancelInvoke("OnNextStep");
    if (auto* mgm = MainGameManager::Instance()) mgm->ShowGameOverResult();
    HideBanner();
}
