#pragma once
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace platform {

// Plays named clips on its object, one at a time, in game time (or real time, for interfaces
// that animate while the game is paused). Play starts a clip from its beginning and shows its
// first frame at once; time runs from the next frame. A clip that plays once stops on its last
// frame and raises onEnd with its name exactly once; a looping clip wraps and never ends.
// Deactivating the object stops the clip without an end.
class Animation : public Behaviour {
    JB_COMPONENT(Animation)
public:
    Animation() = default;
    Animation(const Animation& o);

    bool playAutomatically = true;  // plays `clip` whenever the object becomes active
    std::string clip;
    bool useUnscaledTime = false;
    Event<const std::string&> onEnd;

    void AddClip(AnimationClip c);
    const AnimationClip* GetClip(const std::string& name) const;
    size_t clipCount() const { return clips_.size(); }

    // False (with a logged warning) when there is no such clip.
    bool Play(const std::string& name);
    bool Play() { return Play(clip); }
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& name) const;
    // Seconds into the playing clip.
    double time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<AnimationClip> clips_;
    int playing_ = -1;
    double time_ = 0;
    unsigned long long startedFrame_ = 0;
};

}  // namespace platform
