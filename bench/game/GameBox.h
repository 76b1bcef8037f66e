#pragma once
#include <memory>
#include <vector>

#include "tests/support/GameScene.h"

// The real play scene with a box of K resting jellies, filled by a seeded script: an Infinite game
// starts (no barrels, no bubbles, no stage goal) and rows of jellies of levels 1-3 are released on
// the pile, with seeded offsets, until K of them lie still. Merges happen along the way as in a
// game; the script adds rows until the count holds at K. The held jelly waits at the top, as
// between two drops.
class GameBox {
public:
    GameBox(int k, unsigned seed = 7);
    ~GameBox();

    testing_support::GameScene& game() { return *game_; }
    // Jellies in the box (the held one excluded).
    int jellies();
    // Whether the script reached K before the pile came near the end line.
    bool full() { return jellies() == k_; }

private:
    void Fill();
    float PileTop();
    float Radius(int level) const;
    int k_;
    unsigned seed_;
    std::unique_ptr<testing_support::GameScene> game_;
    std::vector<float> radius_;  // visible radius by level - 1
};
