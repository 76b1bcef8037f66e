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
constexpr float kHighestSpawn = 3.2f;  // the end line is at 4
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

float GameBox::PileTop() {
    float top = kFloorY;
    for (auto& r : game_->play().listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr)
            top = std::max(top, r->position().y + Radius(om->level()) * r->localScale.x);
    return top;
}

float GameBox::Radius(int level) const { return radius_.at(static_cast<size_t>(level - 1)); }

// Rows of jellies laid on the pile, levels 1-3 in a pattern in which no two neighbours of a hexagonal
// packing are twins, so that most of them stay apart; merges that still happen are refilled.
void GameBox::Fill() {
    std::mt19937 rng(seed_);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const float largest = Radius(kLevels);
    int row = 0;
    for (int round = 0; round < 60 && jellies() != k_; ++round, ++row) {
        float y = PileTop() + largest + 0.1f;
        if (y > kHighestSpawn) break;
        float x = -kInnerHalfWidth + 0.05f + (row % 2 ? largest : 0) + uniform(0, 0.2f);
        for (int i = 0, missing = k_ - jellies(); i < missing; ++i) {
            int level = 1 + (i + 2 * row) % kLevels;
            float r = Radius(level);
            if (x + 2 * r > kInnerHalfWidth) break;
            game_->Spawn(level, {x + r, y + uniform(-0.05f, 0.05f)}, true);
            x += 2 * r + 0.08f;
        }
        game_->h().StepSeconds(1.5);
    }
    game_->h().StepSeconds(3);
    if (jellies() != k_) std::fprintf(stderr, "GameBox: the script reached %d of %d jellies\n", jellies(), k_);
}
