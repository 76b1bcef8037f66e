#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Developer panel for trying sounds: its buttons act on one player object (soundObject), or on
// every player when none is set, with the key playSoundKey.
class SoundTestUI : public platform::Behaviour {
    JB_COMPONENT(SoundTestUI)
public:
    platform::Ref<platform::SceneObject> soundObject;
    std::string playSoundKey;
    bool pause = false;
    bool mute = false;

    // Button handlers. Mute and pause flip their flag first.
    void OnClickMute();
    void OnClickPause();
    void OnClickStop();
    void OnClickPlay();
};
