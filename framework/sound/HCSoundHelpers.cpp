/*
 * Ties a control's event to a sound: enabling a helper adds its handler to the control, disabling
 * removes it, and the handler plays through HCSoundManager.
 */
#include "framework/sound/HCSoundHelpers.h"

#include "framework/sound/HCSoundManager.h"
#include "framework/ui/HCUISwitchButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace HALCY::Common {
namespace {

// Adds or removes `method` of `helper` on the event of the control beside it.
template <class Control, class Helper, class Method>
void Listen(Helper* helper, Method method, bool add) {
    Control* control = helper->owner().template GetComponent<Control>();
    // An object without the expected control leaves the helper silent.
    if (!control) return;
    // The delegate is built anew on each call, so removal relies on it comparing equal to the one
    // added earlier.
    auto handler = platform::MakeDelegate(helper, method);
    // The branch not taken is discarded at compile time, so a control needs only the event that
    // its own branch names.
    if constexpr (std::is_same_v<Control, platform::Button>) {
        if (add)
            control->onClick += handler;
        else
            control->onClick -= handler;
    } else {
        if (add)
            control->onValueChanged += handler;
        else
            control->onValueChanged -= handler;
    }
}

}  // namespace

void HCSoundHelperBase::PlayClip(HCAssetReferenceAudioClip& clip) {
    HCSoundManager* sound = HCSoundManager::Instance();
    if (!sound) return;
    if (clip.RuntimeKeyIsValid())
        sound->PlayFX(clip, maxAudioCount, loop);
    else
        sound->PlayFX(HCAudioDefine::defaultClickAudio, maxAudioCount, loop);
}

void HCButtonSoundHelper::OnEnable() { Listen<platform::Button>(this, &HCButtonSoundHelper::OnClick, true); }
void HCButtonSoundHelper::OnDisable() {
    Listen<platform::Button>(this, &HCButtonSoundHelper::OnClick, false);
}

template <class Control>
void HCValueChangedSoundHelper<Control>::OnEnable() {
    Listen<Control>(this, &HCValueChangedSoundHelper::OnValueChanged, true);
}
template <class Control>
void HCValueChangedSoundHelper<Control>::OnDisable() {
    Listen<Control>(this, &HCValueChangedSoundHelper::OnValueChanged, false);
}

// The member bodies live in this source file, so a further control type needs its own
// instantiation here or it fails to link.
template class HCValueChangedSoundHelper<HCUISwitchButton>;
template class HCValueChangedSoundHelper<platform::Toggle>;

}  // namespace HALCY::Common
