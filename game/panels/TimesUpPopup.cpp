/*
 * Leaves hiding the banner to the main game's UI manager.
 */
#include "game/panels/TimesUpPopup.h"

#include "game/play/MainGameUIManager.h"

void TimesUpPopup::HideBanner() {
    if (auto* ui = MainGameUIManager::Instance()) ui->HideTimesUpUI();
}
