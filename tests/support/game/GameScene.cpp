/*
 * Boots the real main scene on a test harness and gives tests ways to place jellies, touch the
 * screen and run frames. Both constructors settle the store folder and then go through Boot; they
 * differ in whether the destructor deletes that folder. Input and waiting work by stepping the
 * harness, so game time passes inside Tap, TapOn and StepUntil.
 */
#include "tests/support/game/GameScene.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "game/play/InGamePopup.h"
#include "game/play/InGameSettingManager.h"
#include "game/play/MainGameManager.h"
#include "game/play/ObjectMerge.h"
#include "game/scenes/MainGameScene.h"
#include "game/sound/SoundPlayer.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace testing_support {

GameScene::GameScene(unsigned seed) {
    char tmpl[] = "/tmp/jellybox-game-XXXXXX";
    dir_ = mkdtemp(tmpl);
    Boot(seed);
}

GameScene::GameScene(std::filesystem::path storeFolder, unsigned seed)
    : dir_(std::move(storeFolder)), ownsDir_(false) {
    std::filesystem::create_directories(dir_);
    Boot(seed);
}

GameScene::~GameScene() {
    // The harness goes first, while the store folder it ran over still exists.
    harness_.reset();
    std::error_code ec;
    if (ownsDir_) std::filesystem::remove_all(dir_, ec);
}

// Store, assets and random seed are set before the scene loads, so whatever loading reads or draws
// comes from them. The closing step runs one frame on the loaded scene.
void GameScene::Boot(unsigned seed) {
    PlayerPrefs::Open(dir_.string());
    Resources::SetRoot(JELLYBOX_SOURCE_ASSETS);
    Random::Seed(seed);
    harness_ = std::make_unique<Harness>();
    RegisterMainGameScene();
    SceneLoader::LoadImmediate("MainGame");
    harness_->Step();
}

MainGameManager& GameScene::mgm() { return *MainGameManager::Instance(); }
InGamePopup& GameScene::play() { return *mgm().ingamePopup; }

ObjectMerge* GameScene::Spawn(int level, Vec2 at, bool resting) {
    auto* settings = InGameSettingManager::Instance();
    // Levels count from 1 and the list from 0: level 3 takes element 2.
    SceneObject* jelly =
        Instantiate(*settings->listDropJellyOrigin.at(level - 1), play().m_tmDropsClones.get());
    jelly->SetPosition({at.x, at.y, 0});
    auto* om = jelly->GetComponent<ObjectMerge>();
    om->isDropStarted = true;
    om->isMoveEnd = resting;
    // The popup's own list has to know the jelly; PileAudit, for one, finds the jellies through
    // it.
    play().listDropJellyClone.emplace_back(jelly);
    return om;
}

Vec2 GameScene::ToScreen(Vec2 world) { return Camera::main()->WorldToScreenPoint(world); }

// Down and up are each followed by a step, so the game sees them in separate frames.
void GameScene::Tap(Vec2 screen) {
    harness_->TouchDown(screen);
    harness_->Step();
    harness_->TouchUp(screen);
    harness_->Step();
}

void GameScene::TapOn(SceneObject* element) {
    auto* rect = element ? element->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        ADD_FAILURE() << "no interface element to tap";
        return;
    }
    Rect r = rect->screenRect();
    // A rectangle at x 100 with width 40 is touched at x 120.
    Tap({r.x + r.width / 2, r.y + r.height / 2});
}

bool GameScene::StepUntil(const std::function<bool()>& done, double seconds) {
    // Counts 60 frames to the second: 2.5 seconds give 150 frames. Below one frame nothing is
    // stepped and the predicate is asked once.
    int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        harness_->Step();
    }
    // The last step may have fulfilled the predicate, which the loop has not asked since.
    return done();
}

// Reads the first player with that name and gives 0 when the scene has none.
int GameScene::FxPlays(const std::string& sound) {
    for (SoundPlayer* p : FindObjectsOfType<SoundPlayer>())
        if (p->gameObject()->name == "SoundPlayerFX") return p->PlayCount(sound);
    return 0;
}

void GameScene::SkipTutorials() {
    for (const char* key : {"ViewTutorial", "ViewTutorial_TimeAttack", "ViewTutorial_Infinite"})
        PlayerPrefs::SetInt(key, 1);
}

}  // namespace testing_support
