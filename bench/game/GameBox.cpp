#include "bench/game/GameBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "game/InGamePopup.h"
#include "game/MainGameManager.h"
#include "game/ObjectMerge.h"
#include "game/scenes/JellyCatalogue.h"

using namespace platform;
using testing_support::GameScene;

namespace {
constexpr float kInnerHalfWidth = 4.7f;  // the box's walls
constexpr float kFloorY = -7.0f;
constexpr float kHighestSpawn = 3.0f;  // the end line is at 4
constexpr int kLevels = 3;
}  // namespace

GameBox::GameBox(int k, unsigned seed) : k_(k), seed_(seed), game_(std::make_unique<GameScene>(seed)) {
    if (auto cat = JellyCatalogue::Load())
        for (const JellySpec& j : cat->jellies) radius_.push_back(j.radius);
    GameScene::SkipTutorials();
    game_->mgm().GameStart_Infinite();
    game_->StepUntil([&] { return static_cast<bool>(game_->play().m_goDropTargetJelly); }, 3);
    Fill();
}

GameBox::~GameBox() = default;

int GameBox::jellies() {
    int n = 0;
    for (auto& r : game_->play().listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr; om && !om->isMergeEventStart) ++n;
    return n;
}

// Highest point of the jellies under a circle of `radius` centred at x.
float GameBox::LocalTop(float x, float radius) {
    float top = kFloorY;
    for (auto& r : game_->play().listDropJellyClone) {
        auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr;
        if (!om) continue;
        Vec3 p = r->position();
        float own = radius_.at(static_cast<size_t>(om->level() - 1)) * r->localScale.x;
        if (std::abs(p.x - x) < own + radius) top = std::max(top, p.y + own);
    }
    return top;
}

void GameBox::Fill() {
    std::mt19937 rng(seed_);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    InGamePopup& play = game_->play();
    // Each round adds the missing jellies, then waits for merges and the pile to settle.
    for (int round = 0; round < 40 && jellies() != k_; ++round) {
        for (int missing = k_ - jellies(); missing > 0; --missing) {
            std::vector<int> levels;
            float x = 0;
            for (int tries = 0; tries < 8 && levels.empty(); ++tries) {
                x = uniform(-kInnerHalfWidth + 0.6f, kInnerHalfWidth - 0.6f);
                for (int level = 1; level <= kLevels; ++level) {
                    // Not the level of a jelly next to where it lands: fewer merges, K comes sooner.
                    float lr = radius_.at(static_cast<size_t>(level - 1));
                    Vec2 landing{x, LocalTop(x, lr) + lr};
                    bool twin = false;
                    for (auto& ref : play.listDropJellyClone) {
                        auto* om = ref ? ref->GetComponent<ObjectMerge>() : nullptr;
                        if (om && om->level() == level && (ref->position().xy() - landing).Length() < 2 * lr + 0.4f)
                            twin = true;
                    }
                    if (!twin) levels.push_back(level);
                }
            }
            int level = levels.empty() ? 1 + static_cast<int>(rng() % kLevels)
                                       : levels[static_cast<size_t>(rng() % levels.size())];
            float r = radius_.at(static_cast<size_t>(level - 1));
            x = std::clamp(x, -kInnerHalfWidth + r, kInnerHalfWidth - r);
            float y = LocalTop(x, r) + r + 0.15f;
            if (y > kHighestSpawn) break;
            game_->Spawn(level, {x, y}, true);
            game_->h().StepSeconds(0.2);
        }
        game_->h().StepSeconds(3);
    }
    if (jellies() != k_) std::fprintf(stderr, "GameBox: the script reached %d of %d jellies\n", jellies(), k_);
}
