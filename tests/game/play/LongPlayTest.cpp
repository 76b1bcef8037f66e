// Whole minutes of scripted play, every frame audited: no jelly leaves the box, turns inside out, is
// pressed through another or is thrown faster than a drop.
#include <random>

#include "tests/game/play/PlayField.h"
#include "tests/support/game/PileAudit.h"

namespace {

using namespace play_field;

struct LongGame {
    const char* mode;
    unsigned seed;
};

class LongPlay : public PlayField, public ::testing::WithParamInterface<LongGame> {};

TEST_P(LongPlay, KeepsEveryJellyWholeAndInTheBox) {
    const LongGame& game = GetParam();
    if (std::string(game.mode) == "infinite")
        StartInfinite();
    else
        StartTimeAttack();
    testing_support::PileAudit audit(play());
    // Drops at seeded places across the whole width, as fast as the game takes them.
    std::mt19937 rng(game.seed);
    std::uniform_real_distribution<float> across(0.05f, 0.95f);
    const int frames = 90 * 60;
    for (int f = 0; f < frames && !HasFatalFailure(); ++f) {
        if (Holding() && play().isDropJellyPossible) {
            Vec2 at{across(rng) * static_cast<float>(Screen::width()),
                    0.45f * static_cast<float>(Screen::height())};
            g.h().TouchDown(at);
            g.h().Step();
            audit.Check(f++);
            g.h().TouchUp(at);
        }
        g.h().Step();
        audit.Check(f);
    }
    EXPECT_GT(audit.worstArea(), 0.5f);
    EXPECT_EQ(audit.faults(), 0) << ::testing::PrintToString(audit.firstFaults());
}

INSTANTIATE_TEST_SUITE_P(Games, LongPlay,
                         ::testing::Values(LongGame{"infinite", 1}, LongGame{"infinite", 2},
                                           LongGame{"timeattack", 3}),
                         [](const auto& info) {
                             return std::string(info.param.mode) + std::to_string(info.param.seed);
                         });

}  // namespace
