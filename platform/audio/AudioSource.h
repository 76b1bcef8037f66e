#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerPlay.h"
#include "platform/core/Component.h"

namespace platform {

// A logical sound channel: plays its clip on one of the mixer's 32 channels, lent from Play
// until it stops, finishes or the source goes (disabled or destroyed sources stop). A muted
// source keeps playing at volume 0, so its position advances; a paused one keeps its position.
class AudioSource : public Component {
    JB_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // the settings, not what is playing
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);  // another clip stops the source
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }  // applies from the next Play
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    bool playOnAwake = false;      // plays whenever it becomes enabled

    // From the start of the clip (again, when already playing). Nothing without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;  // started, not paused, not finished
    bool isPaused() const;
    // Seconds into the clip (into the current round when looping); 0 when stopped. Counted from
    // what the mixer has mixed, so it advances in real time, also on the dummy driver.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ForgetFinished() const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1;
    mutable mixer::Play play_;
    bool playLoops_ = false;  // loop_ as it was at Play
    bool paused_ = false;
};

}  // namespace platform
