/*
 * Exercises object pools on three levels: the manager keeps pools by name, a pool keeps one prefab
 * pool per template name, and a prefab pool keeps its copies in a spawned and a despawned list.
 * Spawn takes a parked copy or makes one, and Despawn parks it again. Settings add a cap,
 * preloading and culling, and they must be registered before the first Spawn of their template.
 * Delayed preloading, culling and queued destruction progress only while the harness steps.
 */
#include "framework/util/HCPoolManager.h"

#include <gtest/gtest.h>

#include "framework/log/HCConfigSystem.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::SceneObject;

namespace {

class Pools : public ::testing::Test {
protected:
    Pools() : bullet_(SceneObject::CreateTemplate("Bullet")) {
        HCConfigSystem::Instance()->InitConfigSystem();
        HCConfigSystem::Instance()->logLevel.Set("2", false);
        bullet_->CreateChild("Trail");
        pool = HCPoolManager::Instance()->Create("Shots");
        // Drops whatever the set-up logged, so that log checks see only messages the test itself
        // caused.
        log.Clear();
    }
    SceneObject* bullet() { return bullet_.get(); }
    // Shared ownership lets a test keep reading the counts and lists after the pool has taken the
    // settings. Each call makes a new object, so no two pools work on the same lists.
    std::shared_ptr<HCPrefabPool> Settings() { return std::make_shared<HCPrefabPool>(bullet()); }
    // Needs a prefab pool for "Bullet" to exist already; the first Spawn of the template makes
    // one.
    int Parked() const { return static_cast<int>(pool->FindPrefabPool("Bullet")->DespawnedPool().size()); }

    testing_support::Harness h;
    testing_support::LogCapture log;
    std::unique_ptr<SceneObject> bullet_;
    HCSpawnPool* pool = nullptr;
};

TEST_F(Pools, ACopyGoesBackAndComesOutAgain) {
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject()->name, "Shots Pool");
    // No settings were registered for this template, so Spawn sets up its prefab pool by itself.
    SceneObject* first = pool->Spawn(bullet());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_NE(first->Find("Trail"), nullptr) << "the whole template is copied";
    SceneObject* elsewhere = h.scene().CreateObject("Holder");
    // Moved and reparented by its user, the copy must still find its way back under the pool's
    // object.
    first->SetParent(elsewhere);
    first->localPosition = {3, 4, 0};

    pool->Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), pool->gameObject());
    EXPECT_EQ(first->localPosition.x, 3) << "the local placement is kept";
    // Spawning by name reuses the parked copy. Spawning by index 0, the only prefab pool, then
    // finds nothing parked and makes a second copy, which joins the back of the spawned list.
    EXPECT_EQ(pool->Spawn("Bullet"), first);
    SceneObject* second = pool->Spawn(0);
    EXPECT_EQ(second, pool->FindPrefabPool("Bullet")->SpawnedPool().back().get());
    EXPECT_EQ(pool->Count(), 2);

    // Copies this pool did not hand out, or already has back, change nothing.
    pool->Despawn(elsewhere);
    EXPECT_TRUE(elsewhere->activeSelf());
    pool->Despawn(first);
    // The repeated call must not park the copy twice, or two later spawns would hand the same
    // object to two users.
    pool->Despawn(first);
    EXPECT_EQ(Parked(), 1);
    EXPECT_EQ(pool->Spawn("Nothing"), nullptr);
    EXPECT_EQ(pool->Spawn(1), nullptr);
    EXPECT_EQ(pool->Spawn(-1), nullptr);
    EXPECT_EQ(pool->Spawn(static_cast<SceneObject*>(nullptr)), nullptr);
}

TEST_F(Pools, TheCapRefusesOrTakesBackTheOldest) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo);
        // Each round needs its own name, because Create returns the existing pool for a name it
        // knows.
        HCSpawnPool* capped = HCPoolManager::Instance()->Create(fifo ? "Fifo" : "Refuse");
        auto settings = Settings();
        settings->limitInstances = true;
        settings->limitAmount = 2;
        settings->limitFIFO = fifo;
        ASSERT_TRUE(capped->CreatePrefabPool(settings));
        EXPECT_FALSE(capped->CreatePrefabPool(Settings())) << "one pool per template name";
        SceneObject* a = capped->Spawn(bullet());
        SceneObject* b = capped->Spawn(bullet());
        bool isFIFO = false;
        // With a cap of 2, a and b are both in use. In FIFO mode the third request takes a back
        // and hands it out again, leaving the order b, a; otherwise it gives null. The total stays
        // 2 either way.
        SceneObject* c = capped->Spawn(bullet(), isFIFO);
        EXPECT_EQ(isFIFO, fifo);
        EXPECT_EQ(c, fifo ? a : nullptr);
        EXPECT_EQ(settings->TotalCount(), 2);
        if (!fifo) continue;
        EXPECT_EQ(settings->SpawnedPool().back().get(), a) << "taken back as the newest";
        // Recorded once: one despawn parks it, a second finds nothing to do.
        capped->Despawn(a);
        capped->Despawn(a);
        // Now a is parked and b is still in use, one in each list, so the next spawn takes a
        // without touching the cap.
        EXPECT_EQ(settings->DespawnedPool().size(), 1u);
        EXPECT_EQ(settings->SpawnedPool().size(), 1u);
        EXPECT_EQ(capped->Spawn(bullet()), a);
        EXPECT_NE(b, nullptr);
    }
}

TEST_F(Pools, PreloadingSpreadsOverFramesAfterItsDelay) {
    auto settings = Settings();
    // Ten copies over three frames is 10 / 3 = 3 a frame in whole numbers, so 9 are made.
    settings->preloadAmount = 10;
    settings->preloadTime = true;
    settings->preloadFrames = 3;
    settings->preloadDelay = 0.5f;
    ASSERT_TRUE(pool->CreatePrefabPool(settings));
    EXPECT_EQ(settings->TotalCount(), 0);
    // Stops just short of the 0.5 s delay. The eight single frames below add about 0.13 s, enough
    // to pass it and to see all three batches.
    h.StepSeconds(0.45);
    EXPECT_EQ(settings->TotalCount(), 0);
    std::vector<int> counts;
    for (int i = 0; i < 8; ++i) {
        h.Step();
        // Only changes are recorded, so the exact frame in which the delay ends does not matter,
        // but two batches landing in one frame would show as a skipped number.
        if (counts.empty() || counts.back() != settings->TotalCount())
            counts.push_back(settings->TotalCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 3, 6, 9})) << "three a frame; the remainder stays unmade";
    for (auto& copy : settings->DespawnedPool()) EXPECT_FALSE(copy->activeSelf());

    // Without spreading, everything is made at once; with no amount, nothing.
    HCSpawnPool* other = HCPoolManager::Instance()->Create("AtOnce");
    auto atOnce = Settings();
    atOnce->preloadAmount = 4;
    ASSERT_TRUE(other->CreatePrefabPool(atOnce));
    EXPECT_EQ(atOnce->TotalCount(), 4);
}

TEST_F(Pools, CullingTrimsToTheTargetOnePassAtATime) {
    // Zero and negative pass sizes give the same totals as 1, so culling still moves forward with
    // them.
    for (int perPass : {1, 0, -3}) {
        SCOPED_TRACE(perPass);
        // Adding 10 keeps the names distinct and without a sign: Cull11, Cull10 and Cull7.
        HCSpawnPool* culled = HCPoolManager::Instance()->Create("Cull" + std::to_string(perPass + 10));
        auto settings = Settings();
        settings->cullDespawned = true;
        settings->cullAbove = 2;
        settings->cullDelay = 1;
        settings->cullMaxPerPass = perPass;
        ASSERT_TRUE(culled->CreatePrefabPool(settings));
        std::vector<SceneObject*> copies;
        for (int i = 0; i < 5; ++i) copies.push_back(culled->Spawn(bullet()));
        for (SceneObject* c : copies) culled->Despawn(c);
        // Five copies exceed cullAbove = 2, so the despawns alone have started the culling.
        EXPECT_TRUE(settings->cullingInstances);
        std::vector<int> totals;
        // Half a second of offset puts every reading between two passes. With cullDelay = 1 the
        // passes fall near 1, 2 and 3 s and the readings at 1.5, 2.5 and 3.5 s, giving 4, 3 and 2;
        // after that the target is reached and culling ends.
        h.StepSeconds(0.5);
        for (int second = 0; second < 5; ++second) {
            h.StepSeconds(1);
            totals.push_back(settings->TotalCount());
        }
        EXPECT_EQ(totals, (std::vector<int>{4, 3, 2, 2, 2}));
        EXPECT_FALSE(settings->cullingInstances);
        // Copies were parked in the order 0 to 4 and three were removed, so copies[3] is now at
        // the front.
        EXPECT_EQ(settings->DespawnedPool().front().get(), copies[3]) << "the oldest parked go first";
    }
}

TEST_F(Pools, ACopyDestroyedByItsUserIsNeverHandedOut) {
    SceneObject* a = pool->Spawn(bullet());
    SceneObject* b = pool->Spawn(bullet());
    pool->Despawn(a);
    pool->Despawn(b);
    platform::Destroy(a);
    EXPECT_EQ(pool->Spawn(bullet()), b) << "queued for destruction already counts as gone";
    EXPECT_EQ(pool->Count(), 1);
    h.Step();
    // The one live copy, b, is in use, so a new one has to be made.
    SceneObject* fresh = pool->Spawn(bullet());
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(pool->Count(), 2);

    // In use and destroyed: the cap does not recycle it, its despawn does nothing.
    HCSpawnPool* capped = HCPoolManager::Instance()->Create("Capped");
    auto settings = Settings();
    settings->limitInstances = true;
    settings->limitAmount = 1;
    settings->limitFIFO = true;
    ASSERT_TRUE(capped->CreatePrefabPool(settings));
    SceneObject* only = capped->Spawn(bullet());
    platform::DestroyImmediate(only);
    // Starts as true so that the check below proves Spawn writes false when nothing was recycled.
    bool isFIFO = true;
    SceneObject* next = capped->Spawn(bullet(), isFIFO);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(isFIFO);
    EXPECT_EQ(settings->TotalCount(), 1);
}

TEST_F(Pools, TheManagerFindsMakesAndForgetsPools) {
    HCPoolManager& pools = *HCPoolManager::Instance();
    EXPECT_EQ(pools.Create("Shots"), pool);
    EXPECT_TRUE(log.Has("Already Created Spawn Pool => Shots"));
    EXPECT_EQ(pools.Create(""), nullptr);
    EXPECT_TRUE(log.Has("poolName is Empty."));

    // A pool authored in a scene is found by name and registered.
    SceneObject* authored = h.scene().CreateObject("Authored");
    // The object stays inactive until the name and the list are filled in, because its prefab
    // pools are made when it wakes.
    authored->SetActive(false);
    auto* scenePool = authored->AddComponent<HCSpawnPool>();
    scenePool->poolName = "Sparks";
    auto listed = Settings();
    listed->preloadAmount = 2;
    scenePool->_preloadPrefabPools.push_back(listed);
    authored->SetActive(true);
    // Waking does not register the pool. The first lookup by name does, after finding it in the
    // scene.
    EXPECT_FALSE(pools.ContainsKey("Sparks"));
    EXPECT_EQ(pools["Sparks"], scenePool);
    EXPECT_TRUE(log.Has("Regist Sparks spawnPool."));
    EXPECT_EQ(listed->TotalCount(), 2) << "listed template pools are made when it wakes";
    // An unknown name is made.
    HCSpawnPool* made = pools["Smoke"];
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "Smoke Pool");

    // Destroying a pool destroys its copies and unregisters it.
    SceneObject* copy = pool->Spawn(bullet());
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    platform::Ref<SceneObject> copyRef = copy;
    pools.Destroy("Shots");
    EXPECT_FALSE(pools.ContainsKey("Shots"));
    pools.DestroyPoolReference("Sparks");
    EXPECT_FALSE(pools.ContainsKey("Sparks"));
    // Destruction is carried out during the step, so the copy is checked only afterwards.
    h.Step();
    EXPECT_FALSE(copyRef);
    EXPECT_TRUE(scenePool->isActiveAndEnabled()) << "forgetting a reference leaves the pool";
    pools.DestroyAll();
    h.Step();
    EXPECT_FALSE(pools.ContainsKey("Smoke"));
    // TryGetValue only looks. Using pools["Smoke"] here would make the pool again.
    HCSpawnPool* found = nullptr;
    EXPECT_FALSE(pools.TryGetValue("Smoke", found));
}

}  // namespace
