#pragma once
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Behaviour.h"

namespace platform {

// A skeletal-animation interface graphic. Its bones are its descendants, found by path, and
// what they carry (images, texts) is what is drawn; its animations are named clips of bone
// poses (position, rotation, scale, alpha). Animations play on numbered tracks, a higher track
// applied after a lower one; a looping one wraps, another holds its last pose. The pose every
// animated bone had when the graphic was first initialised is its setup pose.
class SkeletonGraphic : public Behaviour {
    JB_COMPONENT(SkeletonGraphic)
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& o);

    bool useUnscaledTime = false;

    // An animation of the same name is replaced. Its clip's wrap mode is not used: SetAnimation
    // says whether it loops.
    void AddAnimation(AnimationClip animation);
    const AnimationClip* FindAnimation(const std::string& name) const;

    // Takes the bones' setup pose the first time; later, with overwrite, puts every animated bone
    // back into it and empties the tracks (without, it does nothing).
    void Initialize(bool overwrite);
    bool initialized() const { return initialized_; }
    // Starts the animation from its beginning on the track, showing its first pose at once; time
    // runs from the next frame. False (with a logged warning) when there is no such animation.
    bool SetAnimation(int track, const std::string& name, bool loop);
    // The animation on the track, or "" when none; seconds into it.
    std::string CurrentAnimation(int track) const;
    double TrackTime(int track) const;

    void Update() override;

private:
    struct Pose {
        std::string path;
        Vec3 position, scale;
        float rotation = 0;
        float alpha = 1;
    };
    struct Track {
        int animation = -1;
        bool loop = false;
        double time = 0;
        unsigned long long startedFrame = 0;
    };
    void Apply(const Track& t) const;

    std::vector<AnimationClip> animations_;
    std::vector<Pose> setup_;
    std::vector<Track> tracks_;
    bool initialized_ = false;
};

}  // namespace platform
