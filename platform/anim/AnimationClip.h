#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

// Named keyframed motion of an object and its descendants: local position, rotation about z,
// local scale, alpha and the active flag, each track on the object at a path below the animated one ("" is
// the object itself, "Panel/Icon" a descendant). Values between keys are linear; the active flag steps at its
// keys. Before its first key a track holds the first value, after its last the last.
//
//   AnimationClip open("Open");
//   open.Scale("", 0, {0.8f, 0.8f, 1}).Scale("", 0.2f, {1, 1, 1}).Alpha("", 0, 0).Alpha("", 0.2f, 1);
class AnimationClip {
public:
    enum class WrapMode { Once, Loop };

    explicit AnimationClip(std::string name = {}, WrapMode wrapMode = WrapMode::Once);

    std::string name;
    WrapMode wrapMode;

    // Keys may be added in any order; times are seconds from the clip's start.
    AnimationClip& Position(const std::string& path, float time, Vec3 localPosition);
    AnimationClip& Scale(const std::string& path, float time, Vec3 localScale);
    // Degrees about z (localEulerAngles.z).
    AnimationClip& Rotation(const std::string& path, float time, float degrees);
    // Alpha goes to a CanvasGroup on the object if it has one, else to its graphics' colours
    // (Image, Text), else to its SpriteRenderer's colour.
    AnimationClip& Alpha(const std::string& path, float time, float alpha);
    AnimationClip& Active(const std::string& path, float time, bool active);

    // Time of the last key.
    float length() const;
    // The paths the clip animates, each once.
    std::vector<std::string> paths() const;
    // Applies every track at a time (clamped to the clip) to the object the clip animates;
    // tracks whose path is missing are skipped.
    void Sample(SceneObject& root, float time) const;

private:
    template <class T>
    struct Track {
        std::string path;
        std::vector<std::pair<float, T>> keys;  // by time
    };
    template <class T>
    static void AddKey(std::vector<Track<T>>& tracks, const std::string& path, float time, T value);

    std::vector<Track<Vec3>> positions_;
    std::vector<Track<Vec3>> scales_;
    std::vector<Track<float>> rotations_;
    std::vector<Track<float>> alphas_;
    std::vector<Track<bool>> actives_;
};

// Clips kept by name: adding one replaces the clip of the same name.
void AddOrReplaceClip(std::vector<AnimationClip>& clips, AnimationClip clip);
// The index of the clip of that name, or -1.
int FindClip(const std::vector<AnimationClip>& clips, const std::string& name);

}  // namespace platform
