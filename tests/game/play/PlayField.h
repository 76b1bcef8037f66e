#pragma once
// The play scene with real physics on the manual clock, and the small readings its tests share.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "game/panels/ResultPopup.h"
#include "game/play/ComboEffect.h"
#include "game/play/InGamePopup.h"
#include "game/play/JellyBody.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/play/ObjectMerge.h"
#include "game/records/DataManager.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Debug.h"
#include "platform/device/Screen.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/CircleCollider.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/game/GameScene.h"

namespace play_field {

using namespace platform;
using testing_support::GameScene;

constexpr float kFloorY = -7.0f;  // top of the box floor

inline bool Shown(E_UI panel) {
    auto* p = MainGameUIManager::Instance()->m_goListUI.at(static_cast<size_t>(panel)).get();
    return p && p->activeSelf();
}

inline bool Active(const Ref<SceneObject>& o) { return o && o->activeSelf(); }

inline std::vector<ObjectMerge*> InPlay(InGamePopup& play, int level) {
    std::vector<ObjectMerge*> out;
    for (auto& r : play.listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr; om && om->level() == level)
            out.push_back(om);
    return out;
}

// The radius of a jelly's own trigger area.
inline float Reach(ObjectMerge* jelly) {
    return jelly->gameObject()->GetComponent<CircleCollider>()->radius();
}

// The jelly's radius: its trigger area reaches 2 % beyond it.
inline float Radius(ObjectMerge* jelly) { return Reach(jelly) / 1.02f; }

// Log lines that start with a prefix, from construction on.
class LogLines {
public:
    explicit LogLines(std::string prefix) : prefix_(std::move(prefix)) {
        id_ = Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType) {
            if (m.rfind(prefix_, 0) == 0) lines.push_back(m);
        });
    }
    ~LogLines() { Debug::RemoveMessageListener(id_); }
    std::vector<std::string> lines;

private:
    std::string prefix_;
    int id_ = 0;
};

// A game on the play scene; tutorials are seen unless a test says otherwise.
class PlayField : public ::testing::Test {
protected:
    void SetUp() override { GameScene::SkipTutorials(); }

    InGamePopup& play() { return g.play(); }
    MainGameManager& mgm() { return g.mgm(); }
    DataManager& data() { return *DataManager::Instance(); }
    void Wait(double seconds) { g.h().StepSeconds(seconds); }
    bool Holding() { return !mgm().isMessageFuncStop && play().m_goDropTargetJelly; }

    // A Classic game at `stage` over a table whose rows all read `row`.
    void StartClassic(LevelClearData row, int stage = 1) {
        mgm().m_listLevelClearData.assign(static_cast<size_t>(stage), row);
        mgm().m_gamelevel = stage;
        mgm().GameStart();
        ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 5));
    }
    void StartInfinite() {
        mgm().GameStart_Infinite();
        ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 2));
    }
    void StartTimeAttack() {
        mgm().GameStart_TimeAttack();
        ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 2));
    }

    // A jelly lying on the floor with its centre at world x.
    ObjectMerge* OnFloor(int level, float x) {
        ObjectMerge* j = g.Spawn(level, {x, 0});
        j->gameObject()->SetPosition({x, kFloorY + Radius(j), 0});
        return j;
    }
    // Barrel `i` of the stage, moved to lie on the floor at world x.
    SceneObject* BarrelAt(size_t i, float x) {
        SceneObject* b = play().mListGoBarrel.at(i).get();
        b->SetPosition({x, kFloorY + 0.55f, 0});  // the barrel's radius
        return b;
    }

    // Two touching twins on the floor around world x; they merge at once.
    void Twins(int level, float x) {
        ObjectMerge* a = OnFloor(level, x);
        float r = Radius(a);
        a->gameObject()->SetPosition(a->gameObject()->position() - Vec3{0.95f * r, 0, 0});
        OnFloor(level, x + 0.95f * r);
    }

    // Merges 1 s apart that create levels 3, 4 and 5, far enough apart not to meet; returns once the
    // level-5 jelly is there.
    void ChainToLevelFive() {
        Twins(2, -3.0f);
        Wait(1.0);
        Twins(3, 0.0f);
        Wait(1.0);
        Twins(4, 3.0f);
        ASSERT_TRUE(g.StepUntil([&] { return InPlay(play(), 5).size() == 1; }, 0.5));
    }

    int ChildrenNamed(const std::string& name) {
        int n = 0;
        for (SceneObject* o : play().m_tmDropsClones->children()) n += o->name == name && !o->isDestroying();
        return n;
    }

    GameScene g;
};

}  // namespace play_field
