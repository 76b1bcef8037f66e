/*
 * Shows one help page at a time, with previous and next buttons and a row of dots. ShowUI picks
 * the page list for the mode, rebuilds the dots and shows page 0. Turn then moves the index, and
 * ShowInfoGoImg sets pages, buttons and dots from it. Dots run parallel to pages: dot i belongs to
 * page i.
 */
#include "game/panels/InfoPopup.h"

#include <algorithm>

#include "game/play/MainGameManager.h"
#include "game/sound/EffectManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

Color ImageColor(const Ref<SceneObject>& o, Color fallback) {
    Image* img = o ? o->GetComponent<Image>() : nullptr;
    return img ? img->color : fallback;
}

void SetImageColor(SceneObject* o, Color c) {
    if (Image* img = o ? o->GetComponent<Image>() : nullptr) img->color = c;
}

void SetInteractable(const Ref<Button>& button, bool interactable) {
    if (Button* b = button.get()) b->interactable = interactable;
}

}  // namespace

void InfoPopup::Awake() {
    if (Button* b = btn_prev.get()) b->onClick += MakeAction(this, &InfoPopup::OnClickBtnPrev);
    if (Button* b = btn_next.get()) b->onClick += MakeAction(this, &InfoPopup::OnClickBtnNext);
    if (Button* b = btn_close.get()) b->onClick += MakeAction(this, &InfoPopup::OnClickBtnClose);
}

void InfoPopup::ShowUI() {
    gameObject()->SetActive(true);
    // The field is its own fallback, so a missing dot template keeps the colour already set.
    colorDotActiveOn = ImageColor(goPageDotOn, colorDotActiveOn);
    colorDotActiveOff = ImageColor(goPageDotOff, colorDotActiveOff);
    if (goPageDotOn) goPageDotOn->SetActive(false);
    if (goPageDotOff) goPageDotOff->SetActive(false);

    MainGameManager* mgm = MainGameManager::Instance();
    // Without a manager the mode counts as Time Attack, whose pages listInfoGoImg already holds.
    E_GameType type = mgm ? mgm->m_eGameType : E_GameType::E_TIMES_UP;
    if (type == E_GameType::E_INTINITE)
        listInfoGoImg = listInfoGoImgInfinite;
    else if (type == E_GameType::E_CLASSIC)
        listInfoGoImg = listInfoGoImgClassic;

    // Dots of an earlier ShowUI go first, or the row would grow with each call.
    for (auto& dot : listGoPageDot)
        if (dot) DestroyImmediate(dot.get());
    listGoPageDot.clear();

    bool paged = listInfoGoImg.size() > 1;
    if (btn_prev) btn_prev->gameObject()->SetActive(paged);
    if (btn_next) btn_next->gameObject()->SetActive(paged);
    if (paged && goPageDotOn && goPageDotRoot) {
        for (size_t i = 0; i < listInfoGoImg.size(); ++i) {
            // Every dot is a copy of the "on" template, hidden above, so it has to be activated.
            // ShowInfoGoImg then gives it its colour.
            SceneObject* dot = Instantiate(*goPageDotOn, goPageDotRoot.get());
            dot->SetActive(true);
            listGoPageDot.emplace_back(dot);
        }
    }
    selectImgIndex = 0;
    if (!listInfoGoImg.empty()) ShowInfoGoImg(0);
}

void InfoPopup::ShowInfoGoImg(int index) {
    for (auto& page : listInfoGoImg)
        if (page) page->SetActive(false);
    int count = static_cast<int>(listInfoGoImg.size());
    bool valid = index >= 0 && index < count;
    if (valid) {
        if (listInfoGoImg[index]) listInfoGoImg[index]->SetActive(true);
        // With 3 pages, index 0 disables the previous button and index 2 the next one.
        SetInteractable(btn_prev, index > 0);
        SetInteractable(btn_next, index != count - 1);
    }
    if (listGoPageDot.size() >= 2) {
        for (auto& dot : listGoPageDot) SetImageColor(dot.get(), colorDotActiveOff);
        if (valid && index < static_cast<int>(listGoPageDot.size()))
            SetImageColor(listGoPageDot[index].get(), colorDotActiveOn);
    }
}

void InfoPopup::Turn(int step) {
    // The floor of 0 keeps the clamp range valid for an empty list. With 3 pages, a step forward
    // from index 2 gives 3, clamped back to 2, and the cue still sounds.
    int last = std::max(static_cast<int>(listInfoGoImg.size()) - 1, 0);
    selectImgIndex = std::clamp(selectImgIndex + step, 0, last);
    ShowInfoGoImg(selectImgIndex);
    if (auto* fx = EffectManager::Instance()) fx->SoundPlay(EffectManager::E_SoundFX::fx_jelly_button);
}

void InfoPopup::OnClickBtnNext() { Turn(1); }
void InfoPopup::OnClickBtnPrev() { Turn(-1); }

void InfoPopup::OnClickBtnClose() {
    if (auto* mgm = MainGameManager::Instance()) mgm->HideInfoPopup();
    HideUI();
}

void InfoPopup::HideUI() { Destroy(gameObject()); }
