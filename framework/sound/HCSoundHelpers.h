#pragma once
#include <cstdint>

#include "framework/sound/HCAssetReferenceAudioClip.h"
#include "platform/core/Behaviour.h"

namespace HALCY::Common {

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

// A value change of the HCUISwitchButton on the same object.
class HCSwitchButtonSoundHelper : public HCSoundHelperBase {
    JB_COMPONENT(HCSwitchButtonSoundHelper)
public:
    HCAssetReferenceAudioClip valueChangedAudioClip;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnValueChanged(bool) { PlayClip(valueChangedAudioClip); }
};

// A value change of the Toggle on the same object.
class HCToggleSoundHelper : public HCSoundHelperBase {
    JB_COMPONENT(HCToggleSoundHelper)
public:
    HCAssetReferenceAudioClip valueChangedAudioClip;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnValueChanged(bool) { PlayClip(valueChangedAudioClip); }
};

}  // namespace HALCY::Common
