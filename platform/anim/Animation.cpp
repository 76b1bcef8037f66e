/*
 * Keeps a playhead, made of a clip index and a time, and poses the object by sampling the clip
 * there. Play sets the playhead, and Update moves it on each frame until a clip that plays once
 * reaches its end. Because the clip is held by index, replacing it under the same name during play
 * carries on in the new clip at the current time.
 */
#include "platform/anim/Animation.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
constexpr double kEndEpsilon = 1e-6;  // frame times add up to a clip's length only nearly
}

// The playhead is left out and keeps its defaults, so a copy starts stopped whatever the source
// was playing.
Animation::Animation(const Animation& o)
    : Behaviour(o),
      playAutomatically(o.playAutomatically),
      clip(o.clip),
      useUnscaledTime(o.useUnscaledTime),
      onEnd(o.onEnd),
      clips_(o.clips_) {}

void Animation::AddClip(AnimationClip c) { AddOrReplaceClip(clips_, std::move(c)); }

const AnimationClip* Animation::GetClip(const std::string& name) const {
    int at = FindClip(clips_, name);
    return at >= 0 ? &clips_[static_cast<size_t>(at)] : nullptr;
}

bool Animation::Play(const std::string& name) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name != name) continue;
        playing_ = static_cast<int>(i);
        time_ = 0;
        startedFrame_ = Engine::Exists() ? Engine::Get().frameCount() : 0;
        clips_[i].Sample(owner(), 0);
        return true;
    }
    Debug::LogWarning("Animation: " + owner().path() + " has no clip \"" + name + "\"");
    return false;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
    // Play has already shown time 0 in its own frame; adding that frame's delta would skip the
    // start of the clip.
    if (playing_ < 0 || Engine::Get().frameCount() == startedFrame_) return;
    const AnimationClip& c = clips_[static_cast<size_t>(playing_)];
    time_ += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    double length = c.length();
    if (c.wrapMode == AnimationClip::WrapMode::Loop) {
        // A 1 s clip at 0.9 s with a 0.25 s frame goes on from 0.15 s, so the overshoot is kept.
        // Length 0 is left out because fmod by zero gives NaN.
        if (length > 0) time_ = std::fmod(time_, length);
        c.Sample(owner(), static_cast<float>(time_));
        return;
    }
    if (time_ + kEndEpsilon < length) {
        c.Sample(owner(), static_cast<float>(time_));
        return;
    }
    // Copied first: the last frame or a handler may deactivate the object or change the clips.
    std::string name = c.name;
    time_ = length;
    // Cleared before the last sample and the event, so a handler sees the clip as stopped and may
    // call Play without having its new playhead overwritten here.
    playing_ = -1;
    c.Sample(owner(), static_cast<float>(length));
    onEnd(name);
}

}  // namespace platform
