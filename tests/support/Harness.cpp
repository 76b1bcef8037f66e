/*
 * Drives an engine frame by frame with scripted input. Input calls only queue a closure; the event
 * pump set on the engine applies the queue in call order. Touch calls queue without stepping, so a
 * test must call Step() for them to land, while taps, keys, text and scrolling step by themselves.
 */
#include "tests/support/Harness.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/SceneLoader.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"

using namespace platform;

namespace testing_support {

struct Harness::Queued {
    std::function<void()> apply;
};

Harness::Harness(int w, int h)
    : engine_(std::make_unique<Engine>(std::make_unique<ManualClock>())),
      queued_(std::make_unique<std::vector<Queued>>()) {
    Screen::SetSize(w, h);
    SceneLoader::Register("Harness", [](Scene&) {});
    scene_ = SceneLoader::LoadImmediate("Harness");
    engine_->SetEventPump([this] {
        Input::BeginFrame();
        // The queue is emptied before the closures run, so one that queues more input leaves it
        // for the next pump.
        auto due = std::move(*queued_);
        queued_->clear();
        for (auto& q : due) q.apply();
    });
}

// The engine goes first because its pump uses queued_, which member order would otherwise destroy
// before it.
Harness::~Harness() { engine_.reset(); }

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

// Rounds to the nearest frame: 0.02 s is 1.2 frames and runs 1, while 0.005 s is 0.3 and runs
// none.
void Harness::StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }

void Harness::TouchDown(Vec2 p, int finger) {
    queued_->push_back({[=] { Input::TouchDown(finger, p); }});
}
void Harness::TouchMove(Vec2 p, int finger) {
    queued_->push_back({[=] { Input::TouchMove(finger, p); }});
}
void Harness::TouchUp(Vec2 p, int finger) {
    queued_->push_back({[=] { Input::TouchUp(finger, p); }});
}

void Harness::Scroll(Vec2 at, float notches) {
    queued_->push_back({[=] { Input::Scroll(at, {0, notches}); }});
    Step();
}

void Harness::Tap(Vec2 p) {
    TouchDown(p);
    Step();
    TouchUp(p);
    Step();
}

void Harness::PressBack() { PressKey(KeyCode::Escape); }

void Harness::PressKey(KeyCode key) {
    queued_->push_back({[key] { Input::KeyDown(key); }});
    Step();
    queued_->push_back({[key] { Input::KeyUp(key); }});
    Step();
}

void Harness::Type(const std::string& utf8) {
    queued_->push_back({[utf8] { Input::AddText(utf8); }});
    Step();
}

}  // namespace testing_support
