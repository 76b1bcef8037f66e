#pragma once
#include <cstdint>

#include "framework/sound/HCAssetReferenceAudioClip.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Toggle;
}

namespace HALCY::Common {

class HCUISwitchButton;

// Click sounds for controls: while enabled, each plays its clip through HCSoundManager when the
// control on its object is used, or the default click when no clip is set.
class HCSoundHelperBase : public platform::Behaviour {
public:
    int32_t maxAudioCount = 1;
    bool loop = false;

protected:
    void PlayClip(HCAssetReferenceAudioClip& clip);
};

// The click of the Button on the same object.
class HCButtonSoundHelper : public HCSoundHelperBase {
    JB_COMPONENT(HCButtonSoundHelper)
public:
    HCAssetReferenceAudioClip clickAudioClip;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick() { PlayClip(clickAudioClip); }
};

// A value change of the `Control` on the same object.
template <class Control>
class HCValueChangedSoundHelper : public HCSoundHelperBase {
public:
    HCAssetReferenceAudioClip valueChangedAudioClip;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnValueChanged(bool) { PlayClip(valueChangedAudioClip); }
};

// A value change of the HCUISwitchButton on the same object.
class HCSwitchButtonSoundHelper : public HCValueChangedSoundHelper<HCUISwitchButton> {
    JB_COMPONENT(HCSwitchButtonSoundHelper)
};

// A value change of the Toggle on the same object.
class HCToggleSoundHelper : public HCValueChangedSoundHelper<platform::Toggle> {
    JB_COMPONENT(HCToggleSoundHelper)
};

}  // namespace HALCY::Common
