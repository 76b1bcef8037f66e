#include "bench/game/GameBox.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/play/InGamePopup.h"
#include "game/play/MainGameManager.h"
#include "game/play/ObjectMerge.h"
#include "game/scenes/JellyCatalogue.h"

using namespace platform;
using testing_support::GameScene;

namespace {
constexpr float kInnerHalfWidth = 4.7f;  // the box's walls
constexpr float kFloorY = -7.0f;
constexpr float kHighestSpawn = 2.6f;  // the end line is at 4; a merge lands 1.5 higher
constexpr int kLevels = 4;
constexpr int kCandidates = 32;  // places tried for each jelly
constexpr float kClear = 1.0f;   // wanted gap to the nearest twin
}  // namespace

GameBox::GameBox(int k, unsigned seed) : k_(k), rng_(seed), game_(std::make_unique<GameScene>(seed)) {
    if (auto cat = JellyCatalogue::Load())
        for (const JellySpec& j : cat->jellies) radius_.push_back(j.radius);
    game_->h().engine().SetRenderEnabled(false);  // filling draws nothing
    GameScene::SkipTutorials();
    game_->mgm().GameStart_Infinite();
    game_->StepUntil([&] { return static_cast<bool>(game_->play().m_goDropTargetJelly); }, 3);
    TopUp();
}

GameBox::~GameBox() = default;

int GameBox::jellies() {
    int n = 0;
    for (auto& r : game_->play().listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr; om && !om->isMergeEventStart) ++n;
    return n;
}

float GameBox::Radius(int level) const { return radius_.at(static_cast<size_t>(level - 1)); }

// Height at which a circle of `radius` dropped at x comes to lie on the jellies below it.
float GameBox::LocalTop(float x, float radius) {
    float top = kFloorY;
    for (auto& ref : game_->play().listDropJellyClone) {
        auto* om = ref ? ref->GetComponent<ObjectMerge>() : nullptr;
        if (!om) continue;
        Vec3 p = ref->position();
        float own = Radius(om->level()) * ref->localScale.x;
        float dx = std::abs(p.x - x), reach = own + radius;
        if (dx < reach) top = std::max(top, p.y + std::sqrt(reach * reach - dx * dx) - radius);
    }
    return top;
}

bool GameBox::TopUp() {
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); };
    InGamePopup& play = game_->play();
    // A merge that lands in the end zone ends the game; the box is then no longer a game's box.
    auto playing = [&] { return !game_->mgm().isMessageFuncStop; };
    for (int round = 0; round < 20 && jellies() != k_ && playing(); ++round) {
        for (int missing = k_ - jellies(); missing > 0; --missing) {
            struct Place {
                int level;
                Vec2 at;
                float clearance;
            };
            std::optional<Place> best;
            for (int c = 0; c < kCandidates; ++c) {
                float x =
                    kInnerHalfWidth * (2 * (static_cast<float>(c) + uniform(0.2f, 0.8f)) / kCandidates - 1);
                for (int level = 1; level <= kLevels; ++level) {
                    float r = Radius(level);
                    float cx = std::clamp(x, -kInnerHalfWidth + r, kInnerHalfWidth - r);
                    Place p{level, {cx, LocalTop(cx, r) + r + 0.05f}, 99};
                    for (auto& ref : play.listDropJellyClone)
                        if (auto* om = ref ? ref->GetComponent<ObjectMerge>() : nullptr;
                            om && om->level() == level)
                            p.clearance =
                                std::min(p.clearance, (ref->position().xy() - p.at).Length() - 2 * r);
                    // Clear of twins first, then as low as possible.
                    bool clear = p.clearance > kClear, bestClear = best && best->clearance > kClear;
                    if (!best || (clear && !bestClear) ||
                        (clear == bestClear && (clear ? p.at.y < best->at.y : p.clearance > best->clearance)))
                        best = p;
                }
            }
            if (!best || best->at.y > kHighestSpawn || !playing()) break;
            game_->Spawn(best->level, best->at, true);
            game_->h().StepSeconds(0.25);
        }
        game_->h().StepSeconds(3);
        // A settled pile still creeps for a while, and twins that meet late merge then.
        if (jellies() == k_) game_->h().StepSeconds(6);
    }
    return jellies() == k_ && playing();
}
