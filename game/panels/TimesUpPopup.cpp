#include "game/panels/TimesUpPopup.h"

#include "game/MainGameUIManager.h"

void TimesUpPopup::HideBanner() {
    if (auto* ui = MainGameUIManager::Instance()) ui->HideTimesUpUI();
}
