#include "game/panels/GameOverPopup.h"

#include "game/MainGameManager.h"
#include "game/MainGameUIManager.h"

void GameOverPopup::InitUI() { Invoke("OnNextStep", 2.0f, [this] { OnNextStep(); }); }

void GameOverPopup::OnClickBtn() {
    CancelInvoke("OnNextStep");
    OnNextStep();
}

void GameOverPopup::OnNextStep() {
    CancelInvoke("OnNextStep");
    if (auto* mgm = MainGameManager::Instance()) mgm->ShowGameOverResult();
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowUI(E_UI::GameOver, false);
}
