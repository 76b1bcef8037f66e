#pragma once
#include <map>
#include <string>

#include "framework/HCSingleton.h"
#include "framework/util/HCSpawnPool.h"

namespace HALCY::Common {

// Finds or makes named spawn pools. A name it does not know is first looked for among the
// active spawn pools of the loaded scenes, then made.
class HCPoolManager : public HCSingleton<HCPoolManager> {
    JB_COMPONENT(HCPoolManager)
public:
    HCSpawnPool* operator[](const std::string& poolName);
    bool ContainsKey(const std::string& poolName) const;
    bool TryGetValue(const std::string& poolName, HCSpawnPool*& spawnPool) const;
    // A new object "<poolName> Pool" in the active scene (or under parent) with its pool; an
    // existing name yields that pool; an empty one none.
    HCSpawnPool* Create(const std::string& poolName);
    HCSpawnPool* Create(const std::string& poolName, platform::SceneObject* parent);
    void Destroy(const std::string& poolName);
    void DestroyAll();
    // Forgets the name and leaves the pool as it is.
    void DestroyPoolReference(const std::string& poolName);

    // Called by a spawn pool that goes.
    void Forget(const std::string& poolName, const HCSpawnPool* pool);

private:
    std::map<std::string, platform::Ref<HCSpawnPool>> _pools;
};

}  // namespace HALCY::Common
