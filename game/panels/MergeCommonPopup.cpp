/*
 * Shows a message and routes each button to its callback, then through Close, which all the
 * buttons share. Close runs onClose, drops the button callbacks, plays the click sound and hides
 * the object.
 */
#include "game/panels/MergeCommonPopup.h"

#include "game/sound/EffectManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

using namespace platform;

void MergeCommonPopup::SetCommonPopup(BTNSTYLE, const std::string& message) {
    if (SceneObject* o = gameObject()->Find("Popup/Txt_Contents"))
        if (auto* text = o->GetComponent<Text>()) text->SetText(message);
}

namespace {
// The callback may replace itself; run a copy.
void Run(const MergeCommonPopup::ButtonClickDelegate& d) {
    // An empty callback is skipped, so callers set only those they need.
    if (auto copy = d) copy();
}
}  // namespace

void MergeCommonPopup::OnClickOK() {
    Run(onClickOK);
    Close();
}
void MergeCommonPopup::OnClickYes() {
    Run(onClickYes);
    Close();
}
void MergeCommonPopup::OnClickNo() {
    Run(onClickNo);
    Close();
}
void MergeCommonPopup::OnClickClose() { Close(); }

void MergeCommonPopup::Close() {
    Run(onClose);
    // Button callbacks last for one showing and must be assigned again before the next; onClose is
    // kept.
    onClickOK = nullptr;
    onClickYes = nullptr;
    onClickNo = nullptr;
    if (auto* fx = EffectManager::Instance()) fx->SoundPlay(EffectManager::E_SoundFX::fx_jelly_button);
    gameObject()->SetActive(false);
}
