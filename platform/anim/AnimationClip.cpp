/*
 * Keeps sorted keys per path, in one list of tracks for each kind of property, and turns a time
 * into a pose. The chained setters all go through AddKey, which makes a track only together with
 * its first key. ValueAt and length depend on that, since they read the first or last key without
 * testing for an empty list. Sampling stores nothing in the clip, so times may be sampled in any
 * order.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

template <class T>
T Interpolate(const T& a, const T& b, float t) {
    // A flag has no value in between, so the earlier key holds until the next key's time is
    // reached.
    if constexpr (std::is_same_v<T, bool>)
        return a;
    else if constexpr (std::is_same_v<T, Vec3>)
        return Vec3::Lerp(a, b, t);
    else
        return Lerp(a, b, t);
}

template <class T>
T ValueAt(const std::vector<std::pair<float, T>>& keys, float time) {
    // After these two returns the time lies strictly between the first and last key, so the search
    // below finds a key that has another before it.
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    // With keys 10 at 0 s and 30 at 2 s, time 0.5 finds the key at 2 s as next, and a quarter of
    // the way gives 15. Two inner keys at the same time make a jump: just before it the first one
    // added is approached, and at that time the last one added applies.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.first; });
    auto prev = next - 1;
    float span = next->first - prev->first;
    return Interpolate(prev->second, next->second, span > 0 ? (time - prev->first) / span : 1.f);
}

SceneObject* At(SceneObject& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

void ApplyAlpha(SceneObject& o, float alpha) {
    // With a group present the graphics' own alpha stays as it was, so the fade is carried in one
    // place.
    if (auto* group = o.GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    auto graphics = o.GetComponents<Graphic>();
    for (Graphic* g : graphics) g->color.a = alpha;
    if (!graphics.empty()) return;
    if (auto* sprite = o.GetComponent<SpriteRenderer>()) sprite->color.a = alpha;
}

}  // namespace

AnimationClip::AnimationClip(std::string n, WrapMode w) : name(std::move(n)), wrapMode(w) {}

template <class T>
void AnimationClip::AddKey(std::vector<Track<T>>& tracks, const std::string& path, float time, T value) {
    auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track<T>& t) { return t.path == path; });
    // Inserting may move the tracks in memory, so the iterator is taken from the insertion's
    // result.
    if (it == tracks.end()) it = tracks.insert(tracks.end(), Track<T>{path, {}});
    auto& keys = it->keys;
    // A key goes after those of equal time, which keeps them in the order they were added: a new
    // key at 0.5 among keys at 0, 0.5 and 1 becomes the third.
    auto at =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.first; });
    keys.insert(at, {time, value});
}

AnimationClip& AnimationClip::Position(const std::string& path, float time, Vec3 v) {
    AddKey(positions_, path, time, v);
    return *this;
}
AnimationClip& AnimationClip::Scale(const std::string& path, float time, Vec3 v) {
    AddKey(scales_, path, time, v);
    return *this;
}
AnimationClip& AnimationClip::Rotation(const std::string& path, float time, float degrees) {
    AddKey(rotations_, path, time, degrees);
    return *this;
}
AnimationClip& AnimationClip::Alpha(const std::string& path, float time, float a) {
    AddKey(alphas_, path, time, a);
    return *this;
}
AnimationClip& AnimationClip::Active(const std::string& path, float time, bool active) {
    AddKey(actives_, path, time, active);
    return *this;
}

// The keys are sorted, so each track's last key is its latest. A clip without tracks has length 0.
float AnimationClip::length() const {
    float end = 0;
    auto last = [&](const auto& tracks) {
        for (const auto& t : tracks) end = std::max(end, t.keys.back().first);
    };
    last(positions_), last(scales_), last(rotations_), last(alphas_), last(actives_);
    return end;
}

// Paths come out in order of first use, positions before scales and so on; one with both a
// position and an alpha track is listed once.
std::vector<std::string> AnimationClip::paths() const {
    std::vector<std::string> out;
    auto add = [&](const auto& tracks) {
        for (const auto& t : tracks)
            if (std::find(out.begin(), out.end(), t.path) == out.end()) out.push_back(t.path);
    };
    add(positions_), add(scales_), add(rotations_), add(alphas_), add(actives_);
    return out;
}

void AnimationClip::Sample(SceneObject& root, float time) const {
    // The length is never below 0, so the bounds are in order even for a clip without tracks.
    time = std::clamp(time, 0.f, length());
    // Objects are looked up by path at each sample, so a descendant created later is picked up the
    // next time.
    for (const auto& t : positions_)
        if (SceneObject* o = At(root, t.path)) o->localPosition = ValueAt(t.keys, time);
    for (const auto& t : scales_)
        if (SceneObject* o = At(root, t.path)) o->localScale = ValueAt(t.keys, time);
    // Only z is written; the x and y angles keep what other code gave them.
    for (const auto& t : rotations_)
        if (SceneObject* o = At(root, t.path)) o->localEulerAngles.z = ValueAt(t.keys, time);
    for (const auto& t : alphas_)
        if (SceneObject* o = At(root, t.path)) ApplyAlpha(*o, ValueAt(t.keys, time));
    // Activation last: it may start or stop behaviours, which should see the new pose.
    for (const auto& t : actives_)
        if (SceneObject* o = At(root, t.path)) o->SetActive(ValueAt(t.keys, time));
}

// Replacing in place keeps the clip's index, which Animation and SkeletonGraphic hold while
// playing. They hold no pointers, because appending may move the clips in memory; a pointer got
// from GetClip or FindAnimation should not be kept across this call either.
void AddOrReplaceClip(std::vector<AnimationClip>& clips, AnimationClip clip) {
    int at = FindClip(clips, clip.name);
    if (at >= 0)
        clips[static_cast<size_t>(at)] = std::move(clip);
    else
        clips.push_back(std::move(clip));
}

int FindClip(const std::vector<AnimationClip>& clips, const std::string& name) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
