// Scripted play with every frame audited: no position that is not a number, no jelly thrown faster
// than a drop, none out of the box, no ring inside out for a second nor, even for a frame, squeezed
// to half its area.
#include <random>

#include "platform/physics/SoftBodySprite.h"
#include "tests/game/play/PlayField.h"
#include "tests/support/game/PileAudit.h"

namespace {

using namespace play_field;
using testing_support::PileAudit;

class Audited : public PlayField {
protected:
    // Starts a game with the audit watching.
    void Start(bool infinite) {
        if (infinite)
            StartInfinite();
        else
            StartTimeAttack();
        audit.emplace(play());
    }
    // Drops at seeded places across the screen's width (or only at its two edges) as fast as the
    // game takes them.
    void Play(double seconds, unsigned seed, bool atTheWalls = false) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> across(0.05f, 0.95f);
        for (int f = 0; f < static_cast<int>(seconds * 60) && !HasFatalFailure(); ++f) {
            if (Holding() && play().isDropJellyPossible) {
                float aim = atTheWalls ? (rng() % 2 ? 0.0f : 1.0f) : across(rng);
                Vec2 at{aim * static_cast<float>(Screen::width()),
                        0.45f * static_cast<float>(Screen::height())};
                g.h().TouchDown(at);
                Step();
                g.h().TouchUp(at);
            }
            Step();
        }
    }
    void Step() {
        g.h().Step();
        audit->Check(frame++);
    }
    void ExpectSound() {
        for (auto kind :
             {PileAudit::kNotANumber, PileAudit::kTooFast, PileAudit::kEscaped, PileAudit::kInsideOut})
            EXPECT_EQ(audit->faults(kind), 0) << ::testing::PrintToString(audit->firstFaults());
        // Even briefly: a ring at its spokes' shortest keeps 81 % of its area, one folded far less.
        EXPECT_GT(audit->worstArea(), 0.5f);
    }
    std::optional<PileAudit> audit;
    int frame = 0;
};

struct LongGame {
    const char* name;
    bool infinite;
    unsigned seed;
    bool atTheWalls;  // every drop as far left or right as the aim goes
};

class LongPlay : public Audited, public ::testing::WithParamInterface<LongGame> {};

TEST_P(LongPlay, KeepsEveryJellyWholeAndInTheBox) {
    const LongGame& game = GetParam();
    Start(game.infinite);
    Play(90, game.seed, game.atTheWalls);
    ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(Games, LongPlay,
                         ::testing::Values(LongGame{"infinite", true, 1, false},
                                           LongGame{"timeattack", false, 3, false},
                                           LongGame{"atTheWalls", true, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hammer falls onto a pile of a minute's drops, smashing what it meets, and comes to lie on what
// is left, never in the floor.
TEST_F(Audited, TheHammerLandsOnTheFloorOfAPackedBox) {
    Start(true);
    Play(60, 5);
    ASSERT_TRUE(g.StepUntil([&] { return Holding() && play().isDropJellyPossible; }, 3));
    ASSERT_GT(play().m_i_pokeCount, 0);
    play().DropPoke();
    Ref<SceneObject> poke = play().mGoDropPoke;
    ASSERT_TRUE(poke);
    for (int i = 0; i < 36; ++i) Step();  // armed for half a second
    g.Tap(g.ToScreen({0, 0}));
    ASSERT_FALSE(play().mGoDropPoke);
    float lowest = 1e9f;
    for (int i = 0; i < 150 && poke; ++i) {
        Step();
        if (poke) lowest = std::min(lowest, poke->position().y);
    }
    EXPECT_TRUE(std::isfinite(lowest));
    const float solidBelowRoot = 0.55f;  // the solid circle's offset
    EXPECT_GT(lowest - solidBelowRoot, kFloorY);
    EXPECT_LT(lowest, 2.0f);  // it fell from the hang height into the box
    ExpectSound();
}

// A minute's pile left alone settles: two seconds without a merge move no jelly visibly and no
// piece faster than a slow creep.
TEST_F(Audited, APileLeftAloneComesToRest) {
    Start(true);
    Play(60, 3);
    for (int i = 0; i < 5 * 60; ++i) Step();
    bool quiet = false;  // a window in which no jelly merged
    for (int window = 0; window < 10 && !quiet; ++window) {
        std::vector<std::pair<Ref<SceneObject>, Vec2>> start;
        for (auto& r : play().listDropJellyClone)
            if (auto* s = r ? r->GetComponent<SoftBodySprite>() : nullptr) start.push_back({r, s->Centre()});
        float fastest = 0, farthest = 0;
        for (int i = 0; i < 120; ++i) {
            Step();
            for (auto& [r, c] : start) {
                if (!r) continue;
                auto* s = r->GetComponent<SoftBodySprite>();
                for (size_t k = 0; k < s->pointCount(); ++k) {
                    Vec2 v = s->piece(k)->GetComponent<Body2D>()->velocity();
                    fastest = std::max(fastest, std::sqrt(v.x * v.x + v.y * v.y));
                }
            }
        }
        quiet = std::all_of(start.begin(), start.end(), [](auto& e) { return static_cast<bool>(e.first); });
        if (!quiet) continue;
        for (auto& [r, c] : start)
            farthest = std::max(farthest, Vec2::Distance(r->GetComponent<SoftBodySprite>()->Centre(), c));
        EXPECT_GT(start.size(), 20u);
        EXPECT_LT(fastest, 3.0f);    // units/s: a twentieth of a unit a frame
        EXPECT_LT(farthest, 0.25f);  // units in the two seconds
    }
    EXPECT_TRUE(quiet);
    ExpectSound();
}

}  // namespace
