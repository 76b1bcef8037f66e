/*
 * Serves copies of many templates by delegating to one HCPrefabPool per template name.
 * _prefabPools finds a pool by name and order_ by creation index; both hold the same pools, and
 * CreatePrefabPool fills them together. SpawnFrom records the template name under each copy's
 * handle, which Despawn uses to find the pool the copy goes back to.
 */
#include "framework/util/HCSpawnPool.h"

#include "framework/log/HCLogUtility.h"
#include "framework/util/HCPoolManager.h"
#include "platform/core/SceneLoader.h"

namespace HALCY::Common {

// Each authored pool is duplicated, because copying the shared pointers would leave two spawn
// pools working on the same lists. The name map and order_ start empty and are filled when the new
// object wakes.
HCSpawnPool::HCSpawnPool(const HCSpawnPool& o)
    : Behaviour(o), poolName(o.poolName), _keepAcrossScenes(o._keepAcrossScenes) {
    for (const auto& pool : o._preloadPrefabPools) {
        if (!pool) continue;
        auto settings = std::make_shared<HCPrefabPool>(*pool);
        settings->Attach(nullptr);
        _preloadPrefabPools.push_back(std::move(settings));
    }
}

void HCSpawnPool::Awake() {
    if (poolName.empty()) HCLogUtility::Log(owner().name + " => Pool Name is Empty.");
    if (_keepAcrossScenes) platform::SceneLoader::DontDestroyOnLoad(gameObject());
    // The result is ignored on purpose: an entry without a template, or with a name already
    // present, is skipped and the rest are still made.
    for (const auto& pool : _preloadPrefabPools) (void)CreatePrefabPool(pool);
}

void HCSpawnPool::OnDisable() {
    // Deactivation stops the routines: a culling run that was cut off may start again.
    for (const auto& pool : order_) pool->cullingInstances = false;
}

void HCSpawnPool::OnDestroy() {
    // Routines stop first so that a suspended preload cannot add copies to a pool that has just
    // been emptied.
    StopAllRoutines();
    for (const auto& pool : order_) pool->DestroyPrefabsAll();
    if (HCPoolManager::IsCreateSingleton())
        if (HCPoolManager* manager = HCPoolManager::Instance()) manager->Forget(poolName, this);
}

HCPrefabPool* HCSpawnPool::FindPrefabPool(const std::string& prefabName) const {
    auto it = _prefabPools.find(prefabName);
    return it == _prefabPools.end() ? nullptr : it->second.get();
}

int HCSpawnPool::Count() const {
    int total = 0;
    for (const auto& pool : order_) total += pool->TotalCount();
    return total;
}

bool HCSpawnPool::CreatePrefabPool(std::shared_ptr<HCPrefabPool> prefabPool) {
    if (!prefabPool || !prefabPool->Prefab() || prefabPool->PrefabName().empty() ||
        _prefabPools.count(prefabPool->PrefabName()))
        return false;
    // Attach must come before Preload starts: it clears the lists, and without an owner SpawnNew
    // makes nothing.
    prefabPool->Attach(this);
    _prefabPools.emplace(prefabPool->PrefabName(), prefabPool);
    order_.push_back(prefabPool);
    StartRoutine(prefabPool->Preload());
    return true;
}

platform::SceneObject* HCSpawnPool::SpawnFrom(HCPrefabPool* pool, bool& isFIFO) {
    isFIFO = false;
    if (!pool) return nullptr;
    platform::SceneObject* copy = pool->Spawn(isFIFO);
    // A recycled copy keeps the record from when it was first handed out, under the same handle
    // and template name.
    if (copy && !isFIFO) _spawnedObjects[copy->handle()] = pool->PrefabName();
    return copy;
}

platform::SceneObject* HCSpawnPool::Spawn(platform::SceneObject* prefab, int preloadAmount) {
    bool isFIFO = false;
    return Spawn(prefab, isFIFO, preloadAmount);
}

platform::SceneObject* HCSpawnPool::Spawn(platform::SceneObject* prefab, bool& isFIFO, int preloadAmount) {
    isFIFO = false;
    if (!prefab) return nullptr;
    // The name is the key, so a different template with the same name draws from the existing
    // pool. preloadAmount counts only when the pool is made here.
    HCPrefabPool* pool = FindPrefabPool(prefab->name);
    if (!pool) {
        auto made = std::make_shared<HCPrefabPool>(prefab);
        made->preloadAmount = preloadAmount;
        if (!CreatePrefabPool(made)) return nullptr;
        // The raw pointer outlives made, since CreatePrefabPool has stored shared ownership in the
        // map and in order_.
        pool = made.get();
    }
    return SpawnFrom(pool, isFIFO);
}

platform::SceneObject* HCSpawnPool::Spawn(const std::string& prefabName) {
    bool isFIFO = false;
    return Spawn(prefabName, isFIFO);
}

platform::SceneObject* HCSpawnPool::Spawn(const std::string& prefabName, bool& isFIFO) {
    return SpawnFrom(FindPrefabPool(prefabName), isFIFO);
}

platform::SceneObject* HCSpawnPool::Spawn(int index) {
    bool isFIFO = false;
    return Spawn(index, isFIFO);
}

platform::SceneObject* HCSpawnPool::Spawn(int index, bool& isFIFO) {
    isFIFO = false;
    // The index follows creation order; out of range gives nullptr.
    if (index < 0 || index >= static_cast<int>(order_.size())) return nullptr;
    return SpawnFrom(order_[static_cast<size_t>(index)].get(), isFIFO);
}

bool HCSpawnPool::IsSpawned(const platform::SceneObject* go) const {
    return go && _spawnedObjects.count(go->handle());
}

void HCSpawnPool::Despawn(platform::SceneObject* go) {
    if (!go) return;
    auto it = _spawnedObjects.find(go->handle());
    if (it == _spawnedObjects.end()) return;
    HCPrefabPool* pool = FindPrefabPool(it->second);
    // The iterator's name has been used by now, and dropping the record makes a second despawn of
    // the same copy do nothing.
    _spawnedObjects.erase(it);
    if (!pool) return;
    pool->Despawn(go);
    if (pool->cullDespawned && !pool->cullingInstances) StartRoutine(pool->Cull());
}

}  // namespace HALCY::Common
