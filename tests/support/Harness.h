#pragma once
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace testing_support {

// A running engine on the manual clock with one loaded scene, for scenario tests. Frames are
// 1/60 s; touches are in screen pixels (origin bottom-left) and land in the next frame.
class Harness {
public:
    explicit Harness(int screenWidth = 750, int screenHeight = 1334);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    platform::Engine& engine() { return *engine_; }
    platform::Scene& scene() { return *scene_; }

    void Step(int frames = 1);
    void StepSeconds(double seconds);  // rounds to whole frames

    void TouchDown(platform::Vec2 screen, int finger = 0);
    void TouchMove(platform::Vec2 screen, int finger = 0);
    void TouchUp(platform::Vec2 screen, int finger = 0);
    void Tap(platform::Vec2 screen);                // down, one frame, up, one frame
    void PressBack();                               // key down for one frame, then up
    void PressKey(platform::KeyCode key);           // key down for one frame, then up
    void Type(const std::string& utf8);             // typed text, one frame
    void Scroll(platform::Vec2 at, float notches);  // the mouse wheel, turned up for notches > 0

private:
    struct Queued;
    std::unique_ptr<platform::Engine> engine_;
    platform::Scene* scene_ = nullptr;
    std::unique_ptr<std::vector<Queued>> queued_;
};

}  // namespace testing_support
