#pragma once
#include <string>

#include "brimwell/Utility/Singleton.h"

namespace platform {
class SceneObject;
}

// Fans sound requests out to SoundPlayers: those on a given object and beneath it, or every one
// in the loaded scenes. Inactive players are skipped. Mute, volume and pause live in the
// channels only: a player made later starts unmuted, so the stored sound setting is applied again
// whenever play starts or the option changes.
class SoundManager : public Brimwell::Utility::Singleton<SoundManager> {
    JB_COMPONENT(SoundManager)
public:
    // Nothing happens for a null player.
    void PlaySound(platform::SceneObject* player, const std::string& soundkey = "");
    void PauseSound(platform::SceneObject* player, bool pause, const std::string& soundkey = "");
    void StopSound(platform::SceneObject* player, const std::string& soundkey = "");
    void MuteSound(platform::SceneObject* player, bool mute, const std::string& soundkey = "");
    void SetVolume(platform::SceneObject* player, float volume, const std::string& soundkey);

    // Every sound of every player.
    void AllPlaySound();
    void AllPasueSound(bool pause);
    void AllStopSound();
    void AllSetVolume(float volum);
    // Also mutes the framework's sound service.
    void AllMuteSound(bool mute);
};
