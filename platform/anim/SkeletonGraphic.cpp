/*
 * Plays clips on several tracks by sampling them onto the same bones, and can put the bones back
 * into a recorded pose. SetAnimation has that pose recorded before its first sample moves a bone,
 * then fills the track's slot; Update moves the filled slots on and samples them in track order.
 * Tracks are not blended: where two animate the same property of a bone, the value written last
 * stays. An ended animation keeps its slot and goes on being applied.
 */
#include "platform/anim/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

SceneObject* Bone(SceneObject& root, const std::string& path) {
    return path.empty() ? &root : root.Find(path);
}

// Looks at the group before the graphics, as SetAlpha does, so a recorded value goes back where it
// came from. One graphic's alpha stands for all those on the bone.
float AlphaOf(SceneObject& o) {
    if (auto* group = o.GetComponent<CanvasGroup>()) return group->alpha;
    if (auto* g = o.GetComponent<Graphic>()) return g->color.a;
    return 1;
}

void SetAlpha(SceneObject& o, float alpha) {
    if (auto* group = o.GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    for (Graphic* g : o.GetComponents<Graphic>()) g->color.a = alpha;
}

}  // namespace

// Tracks and setup pose are left out, so a copy plays nothing and records the pose of its own
// bones when first initialised.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& o)
    : Behaviour(o), useUnscaledTime(o.useUnscaledTime), animations_(o.animations_) {}

void SkeletonGraphic::AddAnimation(AnimationClip animation) {
    AddOrReplaceClip(animations_, std::move(animation));
}

const AnimationClip* SkeletonGraphic::FindAnimation(const std::string& name) const {
    int at = FindClip(animations_, name);
    return at >= 0 ? &animations_[static_cast<size_t>(at)] : nullptr;
}

// The first call only records, whatever overwrite says, so it moves no bone. It covers the paths
// of the animations added so far, which is why they should be added before it. The active flag is
// not part of the pose and is not restored.
void SkeletonGraphic::Initialize(bool overwrite) {
    if (!initialized_) {
        initialized_ = true;
        for (const AnimationClip& a : animations_)
            for (const std::string& path : a.paths()) {
                if (std::any_of(setup_.begin(), setup_.end(), [&](const Pose& p) { return p.path == path; }))
                    continue;
                if (SceneObject* bone = Bone(owner(), path))
                    setup_.push_back({path, bone->localPosition, bone->localScale, bone->localEulerAngles.z,
                                      AlphaOf(*bone)});
            }
        tracks_.clear();
        return;
    }
    if (!overwrite) return;
    tracks_.clear();
    for (const Pose& p : setup_)
        if (SceneObject* bone = Bone(owner(), p.path)) {
            bone->localPosition = p.position;
            bone->localScale = p.scale;
            bone->localEulerAngles.z = p.rotation;
            SetAlpha(*bone, p.alpha);
        }
}

bool SkeletonGraphic::SetAnimation(int track, const std::string& name, bool loop) {
    // The upper bound also limits how many slots the resize below can create.
    JB_REQUIRE(track >= 0 && track < 16, "use a track from 0 to 15", false);
    int at = FindClip(animations_, name);
    if (at < 0) {
        Debug::LogWarning("SkeletonGraphic: " + owner().path() + " has no animation \"" + name + "\"");
        return false;
    }
    // Must come before Apply: once a sample has moved the bones, their setup pose can no longer be
    // read.
    if (!initialized_) Initialize(false);
    // Using track 2 first makes slots 0 to 2; the lower two keep animation -1 and are skipped
    // until they are set.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    t = {at, loop, 0, Engine::Exists() ? Engine::Get().frameCount() : 0};
    // Only this track is sampled here, so on a lower track it covers a higher one's values until
    // that one is next sampled.
    Apply(t);
    return true;
}

std::string SkeletonGraphic::CurrentAnimation(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return "";
    const Track& t = tracks_[static_cast<size_t>(track)];
    return t.animation >= 0 ? animations_[static_cast<size_t>(t.animation)].name : "";
}

double SkeletonGraphic::TrackTime(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return 0;
    return tracks_[static_cast<size_t>(track)].time;
}

void SkeletonGraphic::Apply(const Track& t) const {
    if (t.animation >= 0)
        animations_[static_cast<size_t>(t.animation)].Sample(owner(), static_cast<float>(t.time));
}

void SkeletonGraphic::Update() {
    const unsigned long long frame = Engine::Get().frameCount();
    const double dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    for (Track& t : tracks_) {
        // A track set during this frame already shows its first pose and must not be moved on by
        // time from before its start.
        if (t.animation < 0 || frame == t.startedFrame) continue;
        double length = animations_[static_cast<size_t>(t.animation)].length();
        t.time += dt;
        // A 2 s animation at 1.9 s with a 0.3 s frame goes on from 0.2 s when looping, and
        // otherwise stays at 2 s. A loop of length 0 is held at 0 to keep fmod from giving NaN.
        if (t.loop)
            t.time = length > 0 ? std::fmod(t.time, length) : 0;
        else
            t.time = std::min(t.time, length);
        Apply(t);
    }
}

}  // namespace platform
