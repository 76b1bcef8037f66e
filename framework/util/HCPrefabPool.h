#pragma once
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace HALCY::Common {

class HCSpawnPool;

// The copies of one template inside a spawn pool: parked ones (inactive, children of the spawn
// pool's object) and ones in use, each list oldest first. The settings are authored; the lists
// belong to the pool. A copy its user destroyed drops out of both lists and is never handed out.
class HCPrefabPool {
public:
    HCPrefabPool() = default;
    explicit HCPrefabPool(platform::SceneObject* prefab);

    int32_t preloadAmount = 0;
    bool preloadTime = false;
    int32_t preloadFrames = 0;
    float preloadDelay = 0;
    bool limitInstances = false;
    int32_t limitAmount = 0;
    bool limitFIFO = false;
    bool cullDespawned = false;
    int32_t cullAbove = 0;
    float cullDelay = 0;
    int32_t cullMaxPerPass = 0;  // non-positive counts as 1
    bool cullingInstances = false;

    HCSpawnPool* SpawnPool() const { return spawnPool_.get(); }
    const std::string& PrefabName() const { return prefabName_; }
    platform::SceneObject* Prefab() const { return prefab_.get(); }
    // Oldest first.
    std::vector<platform::Ref<platform::SceneObject>> DespawnedPool() const;
    std::vector<platform::Ref<platform::SceneObject>> SpawnedPool() const;
    int TotalCount() const;

    // A copy of the template under the spawn pool's object, parked; nullptr without a template.
    platform::SceneObject* SpawnNew();
    void PreloadPrefabs(int count = 1);
    // The oldest parked copy, or a new one; at the cap the oldest copy in use (isFIFO set) or none.
    platform::SceneObject* Spawn(bool& isFIFO);
    void Despawn(platform::SceneObject* go);
    void DestroyDespawnPrefabs(int count = 1);
    void DestroyPrefabsAll();

private:
    friend class HCSpawnPool;
    void Attach(HCSpawnPool* owner);
    // Run by the spawn pool as its routines.
    platform::Routine Preload();
    platform::Routine Cull();
    void DropDestroyed() const;
    platform::SceneObject* TakeOldestInUse();
    void MarkInUse(platform::SceneObject* copy);

    struct HandleHash {
        size_t operator()(const platform::Handle& h) const {
            return (static_cast<size_t>(h.generation) << 32) ^ h.index;
        }
    };
    using InUse = std::list<platform::Ref<platform::SceneObject>>;

    platform::Ref<HCSpawnPool> spawnPool_;
    mutable std::deque<platform::Ref<platform::SceneObject>> despawnedPool_;
    // In use, oldest first, with each copy's place for a despawn in any order.
    mutable InUse spawnedPool_;
    mutable std::unordered_map<platform::Handle, InUse::iterator, HandleHash> inUseAt_;
    std::string prefabName_;
    platform::Ref<platform::SceneObject> prefab_;
};

}  // namespace HALCY::Common
