#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/sound/SoundPlayerData.h"
#include "platform/core/Behaviour.h"

// A scene object's list of named sounds, each with a fixed set of channels made once when the
// object is created:
//   <player>/SoundPlayerAudios/<soundKey>/<soundKey>_audio_<i>   (one AudioSource each)
// A key selects the sounds whose soundKey equals it exactly; the empty key selects them all.
class SoundPlayer : public platform::Behaviour {
    JB_COMPONENT(SoundPlayer)
public:
    std::vector<SoundPlayerData> soundPlayerData;
    std::vector<std::shared_ptr<const platform::AudioClip>> soundListClip;  // for CreateAutoClipList

    void Awake() override;

    // Per selected sound: the first channel that is not playing a loop starts from the beginning
    // (a one-shot therefore restarts on channel 0); with every channel looping, nothing starts.
    void Play(const std::string& soundKey = "");
    // Pauses, or resumes where it paused; a channel never paused does not start.
    void Pause(bool pause, const std::string& soundKey = "");
    void Stop(const std::string& soundKey = "");
    // Muted channels keep playing silently.
    void Mute(bool mute, const std::string& soundKey = "");
    void SetVolume(float volume, const std::string& soundKey = "");
    void AllMute(bool mute);

    // Set-up aid: one sound per clip of soundListClip, keyed by the clip's name.
    void CreateAutoClipList(bool isLoop);

    // Channels that Play has started for the sound of this key since the player was made, also
    // those without a clip or muted: the record of which cues the game asked for.
    int PlayCount(const std::string& soundKey) const;

private:
    std::map<std::string, int> playCounts_;
    template <class F>
    void ForEachChannel(const std::string& soundKey, F&& f);
};
