/*
 * Resolves a pool name in three steps: the map, then a search of live spawn pools, then creation.
 * The map holds references that can turn null, and lookups treat a null entry as a missing one.
 * Pools found by the search or created here are entered in the map, so later lookups end at the
 * first step.
 */
#include "framework/util/HCPoolManager.h"

#include "framework/log/HCLogUtility.h"

namespace HALCY::Common {

HCSpawnPool* HCPoolManager::operator[](const std::string& poolName) {
    HCSpawnPool* found = nullptr;
    if (TryGetValue(poolName, found)) return found;
    for (HCSpawnPool* pool : platform::FindObjectsOfType<HCSpawnPool>()) {
        if (pool->poolName != poolName) continue;
        // Registering the match spares later lookups the search over all objects.
        _pools[poolName] = pool;
        HCLogUtility::Log("Regist " + poolName + " spawnPool.");
        return pool;
    }
    return Create(poolName);
}

bool HCPoolManager::ContainsKey(const std::string& poolName) const {
    HCSpawnPool* found = nullptr;
    return TryGetValue(poolName, found);
}

bool HCPoolManager::TryGetValue(const std::string& poolName, HCSpawnPool*& spawnPool) const {
    auto it = _pools.find(poolName);
    spawnPool = it == _pools.end() ? nullptr : it->second.get();
    return spawnPool != nullptr;
}

HCSpawnPool* HCPoolManager::Create(const std::string& poolName) { return Create(poolName, nullptr); }

HCSpawnPool* HCPoolManager::Create(const std::string& poolName, platform::SceneObject* parent) {
    if (poolName.empty()) {
        HCLogUtility::Log("poolName is Empty.");
        return nullptr;
    }
    if (HCSpawnPool* existing = nullptr; TryGetValue(poolName, existing)) {
        HCLogUtility::Log("Already Created Spawn Pool => " + poolName);
        return existing;
    }
    platform::Scene* scene = platform::Engine::Get().activeScene();
    // A given parent is enough on its own; the active scene is needed only without one.
    if (!parent && !scene) return nullptr;
    platform::SceneObject* host =
        parent ? parent->CreateChild(poolName + " Pool") : scene->CreateObject(poolName + " Pool");
    // Woken only once it has its name, so its creation step sees it.
    host->SetActive(false);
    auto* pool = host->AddComponent<HCSpawnPool>();
    pool->poolName = poolName;
    // Entered before the host wakes, so code that runs during waking and asks for this name gets
    // this pool and does not make a second one.
    _pools[poolName] = pool;
    host->SetActive(true);
    return pool;
}

void HCPoolManager::Destroy(const std::string& poolName) {
    auto it = _pools.find(poolName);
    if (poolName.empty() || it == _pools.end()) return;
    if (it->second) platform::Destroy(it->second->gameObject());
    _pools.erase(it);
}

void HCPoolManager::DestroyAll() {
    // A destroyed pool calls Forget, which erases from _pools. Looping over a moved-out map keeps
    // those erasures away from the iteration.
    auto pools = std::move(_pools);
    _pools.clear();
    for (auto& [name, pool] : pools)
        if (pool) platform::Destroy(pool->gameObject());
}

void HCPoolManager::DestroyPoolReference(const std::string& poolName) { _pools.erase(poolName); }

void HCPoolManager::Forget(const std::string& poolName, const HCSpawnPool* pool) {
    auto it = _pools.find(poolName);
    // The pointer check keeps a departing pool from removing another pool that has since been
    // registered under the same name.
    if (it != _pools.end() && (!it->second || it->second == pool)) _pools.erase(it);
}

}  // namespace HALCY::Common
