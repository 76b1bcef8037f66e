#pragma once
#include <memory>
#include <random>
#include <vector>

#include "tests/support/game/GameScene.h"

// The real play scene with a box of K resting jellies, filled by a seeded script: an Infinite game
// starts (no barrels, no bubbles, no stage goal) and jellies of levels 1-4 are laid on the pile one
// at a time, each where it lands low and far from a twin, until K of them lie still. Merges still
// happen, as in a game (a tall pile creeps, and one merge can set off a chain); TopUp() adds
// jellies until the count holds at K again. The held jelly waits at the top, as between two drops.
// Nothing is drawn while the box fills.
class GameBox {
public:
    explicit GameBox(int k, unsigned seed = 7);
    ~GameBox();

    testing_support::GameScene& game() { return *game_; }
    int k() const { return k_; }
    // Jellies in the box (the held one and the merging ones excluded).
    int jellies();
    // Adds jellies until K lie still; false when the pile comes near the end line first.
    bool TopUp();

private:
    float LocalTop(float x, float radius);
    float Radius(int level) const;
    int k_;
    std::mt19937 rng_;
    std::unique_ptr<testing_support::GameScene> game_;
    std::vector<float> radius_;  // visible radius by level - 1
};
