/*
 * Moves the copies of one template between a parked queue and an in-use list. Spawn takes from the
 * front of the queue, makes a copy, or at the cap recycles one; Despawn puts copies back at the
 * end. inUseAt_ mirrors the in-use list by handle, so a change to one must be made to the other.
 * Attach has to run before copies can be made, because SpawnNew parents them to the spawn pool's
 * object.
 */
#include "framework/util/HCPrefabPool.h"

#include <algorithm>

#include "framework/util/HCSpawnPool.h"

namespace HALCY::Common {
namespace {

using Copies = std::vector<platform::Ref<platform::SceneObject>>;

// A copy already marked for destruction counts as gone even while its reference still resolves.
bool Gone(const platform::Ref<platform::SceneObject>& copy) { return !copy || copy->isDestroying(); }

template <class List>
void DestroyFront(List& copies, size_t count) {
    for (; count > 0 && !copies.empty(); --count) {
        if (copies.front()) platform::Destroy(copies.front().get());
        copies.pop_front();
    }
}

}  // namespace

HCPrefabPool::HCPrefabPool(platform::SceneObject* prefab)
    : prefabName_(prefab ? prefab->name : std::string()), prefab_(prefab) {}

// Forgets the lists without destroying any copies. A pool duplicated from another carries that
// pool's references, and its inUseAt_ iterators point into the other pool's list, so they must be
// cleared before use.
void HCPrefabPool::Attach(HCSpawnPool* owner) {
    spawnPool_ = owner;
    despawnedPool_.clear();
    spawnedPool_.clear();
    inUseAt_.clear();
    cullingInstances = false;
}

void HCPrefabPool::DropDestroyed() const {
    std::erase_if(despawnedPool_, Gone);
    for (auto it = spawnedPool_.begin(); it != spawnedPool_.end();) {
        if (!Gone(*it)) {
            ++it;
            continue;
        }
        // The handle comes from the reference, not from the object, so the map entry can be
        // removed after the object is gone. This must precede the list erase, which invalidates
        // the iterator.
        inUseAt_.erase(it->handle());
        it = spawnedPool_.erase(it);
    }
}

Copies HCPrefabPool::DespawnedPool() const {
    DropDestroyed();
    return Copies(despawnedPool_.begin(), despawnedPool_.end());
}

Copies HCPrefabPool::SpawnedPool() const {
    DropDestroyed();
    return Copies(spawnedPool_.begin(), spawnedPool_.end());
}

platform::SceneObject* HCPrefabPool::TakeOldestInUse() {
    // Gone copies met on the way are dropped. The copy returned is in neither record until Spawn
    // calls MarkInUse, which makes it the newest: with A, B, C in use, A is taken and the order
    // becomes B, C, A.
    while (!spawnedPool_.empty()) {
        platform::Ref<platform::SceneObject> oldest = spawnedPool_.front();
        inUseAt_.erase(oldest.handle());
        spawnedPool_.pop_front();
        if (!Gone(oldest)) return oldest.get();
    }
    return nullptr;
}

void HCPrefabPool::MarkInUse(platform::SceneObject* copy) {
    // List iterators stay valid when other elements are inserted or erased, which is what allows
    // them to be stored here.
    inUseAt_[copy->handle()] = spawnedPool_.insert(spawnedPool_.end(), copy);
}

int HCPrefabPool::TotalCount() const {
    DropDestroyed();
    return static_cast<int>(despawnedPool_.size() + spawnedPool_.size());
}

platform::SceneObject* HCPrefabPool::SpawnNew() {
    if (!prefab_ || !spawnPool_) return nullptr;
    platform::SceneObject* copy = platform::Instantiate(*prefab_, spawnPool_->gameObject());
    copy->name = prefabName_;
    // The new copy is queued as parked but not deactivated here: PreloadPrefabs deactivates it,
    // while Spawn takes it straight off the back.
    despawnedPool_.push_back(copy);
    return copy;
}

void HCPrefabPool::PreloadPrefabs(int count) {
    for (int i = 0; i < count; ++i)
        if (platform::SceneObject* copy = SpawnNew()) copy->SetActive(false);
}

platform::SceneObject* HCPrefabPool::Spawn(bool& isFIFO) {
    isFIFO = false;
    platform::SceneObject* copy = nullptr;
    while (!copy && !despawnedPool_.empty()) {
        platform::Ref<platform::SceneObject> oldest = despawnedPool_.front();
        despawnedPool_.pop_front();
        if (!Gone(oldest)) copy = oldest.get();
    }
    if (!copy && limitInstances) {
        DropDestroyed();
        // Reached only when no parked copy is left, so the in-use count is the whole count. With
        // limitAmount 2 and two in use, limitFIFO recycles the older one; otherwise the caller
        // gets nullptr.
        if (static_cast<int>(spawnedPool_.size()) >= limitAmount) {
            if (!limitFIFO || !(copy = TakeOldestInUse())) return nullptr;
            isFIFO = true;
        }
    }
    if (!copy) {
        if (!SpawnNew()) return nullptr;
        copy = despawnedPool_.back().get();
        despawnedPool_.pop_back();
    }
    copy->SetActive(true);
    MarkInUse(copy);
    return copy;
}

void HCPrefabPool::Despawn(platform::SceneObject* go) {
    if (!go) return;
    // A copy not in use here is ignored, so despawning twice cannot park it twice.
    auto at = inUseAt_.find(go->handle());
    if (at == inUseAt_.end()) return;
    spawnedPool_.erase(at->second);
    inUseAt_.erase(at);
    // By now the copy has left the in-use records, so one being destroyed is dropped and not
    // parked.
    if (go->isDestroying()) return;
    if (spawnPool_) go->SetParent(spawnPool_->gameObject(), false);
    go->SetActive(false);
    despawnedPool_.push_back(go);
}

void HCPrefabPool::DestroyDespawnPrefabs(int count) {
    DropDestroyed();
    // A negative count must become 0 before the cast, or it would turn into a huge unsigned number
    // and empty the queue.
    DestroyFront(despawnedPool_, static_cast<size_t>(std::max(count, 0)));
}

void HCPrefabPool::DestroyPrefabsAll() {
    DestroyFront(despawnedPool_, despawnedPool_.size());
    DestroyFront(spawnedPool_, spawnedPool_.size());
    inUseAt_.clear();
}

platform::Routine HCPrefabPool::Preload() {
    if (preloadAmount <= 0) co_return;
    if (!preloadTime) {
        PreloadPrefabs(preloadAmount);
        co_return;
    }
    if (preloadDelay > 0) co_await platform::WaitSeconds(preloadDelay);
    if (preloadFrames <= 0) {
        PreloadPrefabs(preloadAmount);
        co_return;
    }
    // Whatever the division leaves over after the last frame stays unmade.
    const int perFrame = std::max(1, preloadAmount / preloadFrames);
    // For 10 copies over 4 frames, perFrame is 2 and 8 are made. For 3 over 5, perFrame is raised
    // from 0 to 1 and the loop ends after three frames.
    int due = preloadAmount;
    int frame = 0;
    while (frame < preloadFrames && due > 0) {
        const int now = std::min(perFrame, due);
        PreloadPrefabs(now);
        due -= now;
        ++frame;
        co_await platform::NextFrame();
    }
}

platform::Routine HCPrefabPool::Cull() {
    // HCSpawnPool::Despawn reads this flag so that only one culling run is active at a time.
    cullingInstances = true;
    const int perPass = std::max(1, cullMaxPerPass);
    // With nothing parked there is nothing to cull; the next despawn starts a new run.
    while (TotalCount() > cullAbove && !despawnedPool_.empty()) {
        co_await platform::WaitSeconds(cullDelay);
        // The total is taken again because it may change during the wait; a negative result is
        // clamped to 0 by the callee. With 12 copies, cullAbove 5 and perPass 3, the passes
        // destroy 3, 3 and 1, provided enough are parked. Copies in use count toward the total but
        // are not destroyed.
        DestroyDespawnPrefabs(std::min(perPass, TotalCount() - cullAbove));
    }
    cullingInstances = false;
}

}  // namespace HALCY::Common
