#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

// One named sound of a SoundPlayer and the channels made for it at start-up.
struct SoundPlayerData {
    std::string soundKey = "key";
    bool loopSound = false;
    std::shared_ptr<const platform::AudioClip> soundClip;  // empty: the channels play nothing
    int maxAudioCount = 1;
    std::vector<platform::Ref<platform::AudioSource>> audio;  // in creation order
};
