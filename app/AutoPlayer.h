#pragma once
#include <optional>
#include <string>

#include "game/gdpr/GDPRAutoAnswer.h"
#include "platform/core/Math.h"

// A scripted player for tests and benchmarks: on a first start it answers the consent as an adult
// who agrees; then it starts a mode, and whenever a jelly is held it aims at a seeded random place
// and lets go; it moves on from result screens by their buttons and logs the end of every game
// (the stage played, its score, the jellies dropped). Driven from the frame's event phase.
class AutoPlayer {
public:
    enum class Mode { Classic, TimeAttack, Infinite };
    // "classic", "timeattack" or "infinite"; nullopt for any other name.
    [[nodiscard]] static std::optional<Mode> ParseMode(const std::string& name);

    // Replaying one Classic stage, for balance runs: every game starts at `stage` (its tutorial
    // counted as seen), and after `attempts` ended games the player stops and the application
    // quits, or, with `stay`, the last result stays up until the frame limit (for screenshots).
    struct Options {
        int stage = 0;     // 0: go on from the stored stage, clear after clear
        int attempts = 0;  // 0: play until the frame limit
        bool stay = false;
        // JELLYBOX_AUTOPLAY_STAGE and JELLYBOX_AUTOPLAY_ATTEMPTS (positive whole numbers),
        // JELLYBOX_AUTOPLAY_STAY (1).
        static Options FromEnvironment();
    };

    explicit AutoPlayer(Mode mode, Options options = Options::FromEnvironment())
        : mode_(mode), options_(options) {}
    void Pump();  // after Input::BeginFrame
    int gamesEnded() const { return gamesEnded_; }
    int lastScore() const { return lastScore_; }
    int currentScore() const;  // of the game being played, or the last one
    // Whether the play scene's lobby is up.
    static bool LobbyShown();

private:
    void StartMode();
    bool HandlePanels();
    void LogEnd(const char* what, int stage);
    // Counts an ended game; true when the run goes on.
    bool CountEnd();
    void SetStartStage();
    Mode mode_;
    Options options_;
    TillowPackage::GDPR::GDPRAutoAnswer consent_;
    bool started_ = false;
    bool finished_ = false;  // the attempts are played
    bool touching_ = false;
    platform::Vec2 touchAt_;
    int wait_ = 0;
    int gamesEnded_ = 0;
    int drops_ = 0;  // in the game being played
    int lastScore_ = 0;
};
