/*
 * Hides the game-over banner through the UI manager's panel switch.
 */
#include "game/panels/GameOverPopup.h"

#include "game/play/MainGameUIManager.h"

void GameOverPopup::HideBanner() {
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowUI(E_UI::GameOver, false);
}
