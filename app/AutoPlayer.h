#pragma once
#include <string>

#include "platform/core/Math.h"

// A scripted player for tests and benchmarks: starts a mode, and whenever a jelly is held it
// aims at a seeded random place and lets go; it moves on from result screens by their buttons
// and logs the end of every game with its score. Driven from the frame's event phase.
class AutoPlayer {
public:
    enum class Mode { Classic, TimeAttack, Infinite };
    static bool ParseMode(const std::string& name, Mode& out);

    explicit AutoPlayer(Mode mode) : mode_(mode) {}
    void Pump();  // after Input::BeginFrame
    int gamesEnded() const { return gamesEnded_; }
    int lastScore() const { return lastScore_; }
    int currentScore() const;  // of the game being played, or the last one

private:
    void StartMode();
    bool HandlePanels();
    void LogEnd(const char* what);
    Mode mode_;
    bool started_ = false;
    bool touching_ = false;
    platform::Vec2 touchAt_;
    int wait_ = 0;
    int gamesEnded_ = 0;
    int lastScore_ = 0;
};
