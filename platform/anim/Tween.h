#pragma once
#include <cstdint>
#include <functional>

#include "platform/anim/Ease.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Behaviour;
class SceneObject;

// A running tween, as returned by Tween. Empty handles are inactive.
class TweenHandle {
public:
    TweenHandle() = default;
    // Running: not finished, cancelled or gone with its object.
    bool isActive() const;
    // Stops it where it is; onComplete is not called.
    void Cancel();

private:
    friend class Tween;
    TweenHandle(Ref<Behaviour> runner, uint64_t id) : runner_(runner), id_(id) {}
    Ref<Behaviour> runner_;
    uint64_t id_ = 0;
};

// Moves objects over time. A move runs in game time from the frame after it was made, from where
// the object is then to the target (world position), and lands exactly on the target when the
// duration is over, then calls onComplete. It pauses while the object is inactive and dies with
// the object. A new move of an object replaces the one it had.
class Tween {
public:
    static TweenHandle MoveTo(SceneObject* object, Vec3 target, float duration, Ease ease = Ease::Linear,
                              std::function<void()> onComplete = {});
    static TweenHandle MoveTo(SceneObject* object, Vec3 target, float duration,
                              std::function<void()> onComplete) {
        return MoveTo(object, target, duration, Ease::Linear, std::move(onComplete));
    }
    // Cancels every tween of the object.
    static void Kill(SceneObject* object);
    static bool IsTweening(const SceneObject* object);
};

}  // namespace platform
