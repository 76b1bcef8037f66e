/*
 * Plays a clip through a handle to one lent mixer channel, passing changes of volume, mute and
 * pause on to it. The source is not notified when a play ends, so Pause and the queries first drop
 * a finished handle through ForgetFinished. Restarting, changing the clip, disabling and
 * destruction all give the channel back through mixer::Stop.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/internal/MixerChannels.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"

namespace platform {

// play_ stays empty in the copy; with the same ticket, destroying the copy would halt the
// original's channel.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      playOnAwake(o.playOnAwake),
      clip_(o.clip_),
      loop_(o.loop_),
      mute_(o.mute_),
      volume_(o.volume_) {}

AudioSource::~AudioSource() { mixer::Stop(play_); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    // The play ends before the reference is dropped, because the mixer reads its samples from the
    // old clip's chunk.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    mixer::SetVolume(play_, mute_ ? 0.f : volume_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    mixer::SetVolume(play_, mute_ ? 0.f : volume_);
}

void AudioSource::Play() {
    // Stopping comes first, so a Play refused below still ends the earlier sound.
    Stop();
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on " + (gameObject() ? gameObject()->name : std::string("?")) +
                          " cannot play while disabled");
        return;
    }
    playLoops_ = loop_;
    play_ = mixer::Start(clip_->chunk(), loop_, mute_ ? 0.f : volume_);
}

void AudioSource::Stop() {
    mixer::Stop(play_);
    paused_ = false;
}

void AudioSource::Pause() {
    ForgetFinished();
    if (!play_ || paused_) return;
    mixer::Pause(play_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!play_ || !paused_) return;
    mixer::Resume(play_);
    paused_ = false;
}

// A finished play holds its channel until mixer::Stop, so this both empties the handle and frees
// the channel for others.
void AudioSource::ForgetFinished() const {
    if (play_ && mixer::Finished(play_)) mixer::Stop(play_);
}

bool AudioSource::isPlaying() const {
    ForgetFinished();
    return play_ && !paused_;
}

bool AudioSource::isPaused() const {
    ForgetFinished();
    return play_ && paused_;
}

float AudioSource::time() const {
    ForgetFinished();
    if (!play_ || !clip_ || clip_->length() <= 0) return 0;
    double t = mixer::MixedSeconds(play_);
    double length = clip_->length();
    // With 6 s mixed of a 2.5 s clip, a looping play gives 1.0 and a single one is capped at 2.5.
    return static_cast<float>(playLoops_ ? std::fmod(t, length) : std::min(t, length));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform
