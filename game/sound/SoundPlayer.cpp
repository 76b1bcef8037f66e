/*
 * Builds the channels of each listed sound when the object awakes, then serves requests by walking
 * the list and acting on the sounds the key selects. Play starts at most one channel per sound,
 * while pause, stop, mute and volume go to all of them through ForEachChannel. Entries must be in
 * soundPlayerData before Awake runs, because channels are made nowhere else.
 */
#include "game/sound/SoundPlayer.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"

using platform::AudioSource;
using platform::SceneObject;

namespace {
bool Selects(const std::string& soundKey, const SoundPlayerData& sound) {
    return soundKey.empty() || sound.soundKey == soundKey;
}
}  // namespace

void SoundPlayer::Awake() {
    for (SoundPlayerData& sound : soundPlayerData) {
        // Looked up again for each sound, so that all of them share one container, created at most
        // once.
        SceneObject* audios = owner().Find("SoundPlayerAudios");
        if (!audios) audios = owner().CreateChild("SoundPlayerAudios");
        SceneObject* keyObject = audios->CreateChild(sound.soundKey);
        platform::Debug::Log("Sound/" + (sound.soundClip ? sound.soundClip->name() : std::string()));
        // With the key "fx_hammer" and a count of 2 this makes fx_hammer_audio_0 and
        // fx_hammer_audio_1. A count of zero makes no channel, and Play then finds nothing to
        // start.
        for (int i = 0; i < sound.maxAudioCount; ++i) {
            auto* channel = keyObject->CreateChild(sound.soundKey + "_audio_" + std::to_string(i))
                                ->AddComponent<AudioSource>();
            channel->SetClip(sound.soundClip);
            channel->SetLoop(sound.loopSound);
            sound.audio.emplace_back(channel);
        }
    }
}

template <class F>
void SoundPlayer::ForEachChannel(const std::string& soundKey, F&& f) {
    for (SoundPlayerData& sound : soundPlayerData) {
        if (!Selects(soundKey, sound)) continue;
        for (auto& channel : sound.audio)
            if (channel) f(*channel);
    }
}

void SoundPlayer::Play(const std::string& soundKey) {
    for (SoundPlayerData& sound : soundPlayerData) {
        if (!Selects(soundKey, sound)) continue;
        for (auto& ref : sound.audio) {
            AudioSource* channel = ref.get();
            // Only a loop in mid-play is passed over. For a looping sound with two channels, the
            // first Play starts channel 0, the second channel 1, and a third starts nothing and
            // leaves the play count at 2.
            if (!channel || (channel->isPlaying() && channel->loop())) continue;
            channel->Play();
            ++playCounts_[sound.soundKey];
            break;
        }
    }
}

void SoundPlayer::Pause(bool pause, const std::string& soundKey) {
    ForEachChannel(soundKey, [pause](AudioSource& c) { pause ? c.Pause() : c.UnPause(); });
}

void SoundPlayer::Stop(const std::string& soundKey) {
    ForEachChannel(soundKey, [](AudioSource& c) { c.Stop(); });
}

void SoundPlayer::Mute(bool mute, const std::string& soundKey) {
    ForEachChannel(soundKey, [mute](AudioSource& c) { c.SetMute(mute); });
}

void SoundPlayer::SetVolume(float volume, const std::string& soundKey) {
    ForEachChannel(soundKey, [volume](AudioSource& c) { c.SetVolume(volume); });
}

void SoundPlayer::AllMute(bool mute) { Mute(mute, ""); }

int SoundPlayer::PlayCount(const std::string& soundKey) const {
    auto it = playCounts_.find(soundKey);
    return it == playCounts_.end() ? 0 : it->second;
}

// Appends without looking for duplicates, so a second call lists each clip again. Each entry keeps
// the default of one channel.
void SoundPlayer::CreateAutoClipList(bool isLoop) {
    for (auto& clip : soundListClip) {
        SoundPlayerData sound;
        // A null clip still gets an entry, whose empty key can be reached only by a request for
        // all sounds.
        sound.soundKey = clip ? clip->name() : std::string();
        sound.loopSound = isLoop;
        sound.soundClip = clip;
        soundPlayerData.push_back(std::move(sound));
    }
}
