#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/util/HCPrefabPool.h"
#include "platform/core/Behaviour.h"

namespace HALCY::Common {

// A named pool on its own scene object: one HCPrefabPool per template, keyed by the template's
// name, and a record of which copies it handed out. Found or made through HCPoolManager.
class HCSpawnPool : public platform::Behaviour {
    JB_COMPONENT(HCSpawnPool)
public:
    HCSpawnPool() = default;
    // The authored settings, not the copies.
    HCSpawnPool(const HCSpawnPool& other);

    std::string poolName;
    bool _keepAcrossScenes = false;
    // Template pools made when the spawn pool wakes.
    std::vector<std::shared_ptr<HCPrefabPool>> _preloadPrefabPools;

    const std::string& PoolName() const { return poolName; }
    // Template pools in the order they were made.
    const std::vector<std::shared_ptr<HCPrefabPool>>& PrefabPools() const { return order_; }
    HCPrefabPool* FindPrefabPool(const std::string& prefabName) const;
    int Count() const;

    // False for no pool, no template, an empty template name or one already present.
    bool CreatePrefabPool(std::shared_ptr<HCPrefabPool> prefabPool);

    platform::SceneObject* Spawn(platform::SceneObject* prefab, int preloadAmount = 0);
    platform::SceneObject* Spawn(platform::SceneObject* prefab, bool& isFIFO, int preloadAmount = 0);
    platform::SceneObject* Spawn(const std::string& prefabName);
    platform::SceneObject* Spawn(const std::string& prefabName, bool& isFIFO);
    platform::SceneObject* Spawn(int index);
    platform::SceneObject* Spawn(int index, bool& isFIFO);
    // Parks a copy this pool handed out; anything else is left alone.
    void Despawn(platform::SceneObject* go);
    // Whether this pool handed out the copy and has not had it back.
    bool IsSpawned(const platform::SceneObject* go) const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::SceneObject* SpawnFrom(HCPrefabPool* pool, bool& isFIFO);
    struct HandleHash {
        size_t operator()(const platform::Handle& h) const {
            return (static_cast<size_t>(h.generation) << 32) ^ h.index;
        }
    };

    std::map<std::string, std::shared_ptr<HCPrefabPool>> _prefabPools;
    std::vector<std::shared_ptr<HCPrefabPool>> order_;
    std::unordered_map<platform::Handle, std::string, HandleHash> _spawnedObjects;
};

}  // namespace HALCY::Common
