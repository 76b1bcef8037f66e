#include "game/panels/TimesUpPopup.h"

#include "game/MainGameManager.h"
#include "game/MainGameUIManager.h"

void TimesUpPopup::InitUI() { Invoke("OnNextStep", 2.0f, [this] { OnNextStep(); }); }

void TimesUpPopup::OnClickBtn() {
    CancelInvoke("OnNextStep");
    OnNextStep();
}

void TimesUpPopup::OnNextStep() {
    CancelInvoke("OnNextStep");
    if (auto* mgm = MainGameManager::Instance()) mgm->ShowGameOverResult();
    if (auto* ui = MainGameUIManager::Instance()) ui->HideTimesUpUI();
}
