/*
 * Shows one page object at a time and holds play through isMessageFuncStop from InitUI until the
 * click that passes the last page, which also runs the end action and closes the popup. With no
 * pages, the first click ends it.
 */
#include "game/panels/Tutorial_StrPopup.h"

#include <algorithm>

#include "game/play/MainGameManager.h"

void Tutorial_StrPopup::InitUI(platform::Action endFunc) {
    mEndEvent = std::move(endFunc);
    index = 0;
    SetText(0);
    if (auto* mgm = MainGameManager::Instance()) mgm->isMessageFuncStop = true;
}

void Tutorial_StrPopup::SetText(int page) {
    if (mListGoTutorialStr.empty()) return;
    // A page outside the list becomes the nearest one: with three pages, 5 shows page 2.
    page = std::clamp(page, 0, static_cast<int>(mListGoTutorialStr.size()) - 1);
    for (auto& p : mListGoTutorialStr)
        if (p) p->SetActive(false);
    if (auto& p = mListGoTutorialStr[page]) p->SetActive(true);
}

void Tutorial_StrPopup::OnClickBtn() {
    ++index;
    if (index < static_cast<int>(mListGoTutorialStr.size())) {
        SetText(index);
        return;
    }
    if (auto* mgm = MainGameManager::Instance()) mgm->isMessageFuncStop = false;
    if (auto end = mEndEvent) end();
    OnClose();
}
