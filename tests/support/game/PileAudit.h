#pragma once
// Watches the jellies in the box frame by frame for what a player must never see: a position that
// is not a number, a piece faster than anything in the game throws it, a jelly whose centre left
// the box, a piece through a wall or the floor (its solid circle wholly inside), and, for a second
// on end, a ring turned inside out or a jelly's centre inside another jelly's ring (one pressed
// through another). Briefer cases are counted: a merge's new jelly grows among neighbours held
// still by the merge freeze, a small ring folds for a few frames under a drop. Jellies on their way
// out (merging, the goal's flight) and jellies carried by code are left alone. The falling hammer
// must not leave the box either.
#include <array>
#include <map>
#include <string>
#include <vector>

class InGamePopup;

namespace platform {
class SoftBodySprite;
}

namespace testing_support {

class PileAudit {
public:
    // Pieces faster than this are faults: a jelly dropped from the top reaches about 17 units/s.
    static constexpr float kTopSpeed = 40;
    static constexpr int kLastingFrames = 60;

    explicit PileAudit(InGamePopup& play) : play_(play) {}
    // Checks the box as the last frame left it; `frame` only labels the faults.
    void Check(int frame);

    enum Kind { kNotANumber, kTooFast, kEscaped, kInWall, kInsideOut, kPressedThrough, kKinds };

    int faults() const { return faults_; }
    int faults(Kind kind) const { return byKind_[kind]; }
    // The first few faults of each kind, one line each ("frame 812: Jelly_03 at ...").
    const std::vector<std::string>& firstFaults() const { return first_; }
    float worstArea() const { return worstArea_; }  // smallest ring area over its rest area
    float topSpeed() const { return topSpeed_; }    // fastest piece seen
    // How far a piece went into a wall or the floor, over its solid radius (1: up to its centre).
    float deepestDent() const { return deepestDent_; }
    // Jelly frames inside out, and holding another's centre, lasting or not.
    int insideOutFrames() const { return insideOutFrames_; }
    int pressedFrames() const { return pressedFrames_; }

private:
    void Fault(Kind kind, int frame, const std::string& what);
    // Counts a jelly's frames in a row in `streaks`; true on the frame the streak becomes lasting.
    static bool Lasts(std::map<const platform::SoftBodySprite*, int>& streaks,
                      std::map<const platform::SoftBodySprite*, int>& last,
                      const platform::SoftBodySprite* s);
    InGamePopup& play_;
    int faults_ = 0;
    std::array<int, kKinds> byKind_{};
    std::vector<std::string> first_;
    float worstArea_ = 1e9f;
    float topSpeed_ = 0;
    float deepestDent_ = 0;
    int insideOutFrames_ = 0, pressedFrames_ = 0;
    std::map<const platform::SoftBodySprite*, int> insideOut_, pressed_;  // streaks, in frames
};

}  // namespace testing_support
