#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "tests/support/Harness.h"

class InGamePopup;
class MainGameManager;
class ObjectMerge;

namespace testing_support {

// The real play scene "MainGame" on the harness, over a store in a fresh temporary folder and the
// source tree's assets, with a seeded random source. The lobby is up after construction.
class GameScene {
public:
    explicit GameScene(unsigned seed = 7);
    // Over the store already kept in `storeFolder` (made if missing), which stays in place: a game
    // started again.
    explicit GameScene(std::filesystem::path storeFolder, unsigned seed = 7);
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    Harness& h() { return *harness_; }
    MainGameManager& mgm();
    InGamePopup& play();

    // A jelly of `level` placed in the box at a world point, released (it merges and rests like a
    // dropped one, without a rest test); `resting` also marks it as come to rest.
    ObjectMerge* Spawn(int level, platform::Vec2 at, bool resting = false);
    platform::Vec2 ToScreen(platform::Vec2 world);
    // A touch at a screen point: down in one frame, up in the next.
    void Tap(platform::Vec2 screen);
    // A tap on the centre of an interface element (an object with a RectTransform).
    void TapOn(platform::SceneObject* element);
    // Steps frames until the predicate holds; false when `seconds` pass first.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    // Marks the tutorials as seen so that games start without them.
    static void SkipTutorials();
    // How many times the effects player "SoundPlayerFX" has started the named sound.
    int FxPlays(const std::string& sound);

private:
    void Boot(unsigned seed);
    std::filesystem::path dir_;
    bool ownsDir_ = true;
    std::unique_ptr<Harness> harness_;
};

}  // namespace testing_support
