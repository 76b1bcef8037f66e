#pragma once
#include <mutex>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Ref.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeName.h"

namespace HALCY::Common {

// Single-instance base of the framework's managers: T derives from HCSingleton<T> and is a
// component. Instance() finds an active T in the loaded scenes or makes one on an object named
// after T's full type name. The first copy is kept across scene changes; a copy that comes with a
// scene loaded later destroys its own object. After the application quits, Instance() yields
// null and makes nothing, until the engine ends: the next one starts afresh. State is per T.
//
// A derived class that overrides Awake or OnApplicationQuit calls the base first.
template <class T>
class HCSingleton : public platform::Behaviour {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(_syncobj);
        if (!_wasDestroyed && !_instance) {
            _instance = platform::FindObjectOfType<T>();
            if (!_instance) {
                // The persistent scene outlives every other one, even while the engine tears them down.
                platform::SceneObject* host =
                    platform::Engine::Get().persistentScene().CreateObject(platform::TypeFullName<T>());
                _instance = host->AddComponent<T>();
            }
        }
        return _instance.get();
    }

    // Whether an instance exists, without making one; teardown paths ask before touching a manager.
    static bool IsCreateSingleton() { return static_cast<bool>(_instance); }

    void Awake() override {
        if (!IsKeepAcrossScenes()) return;
        if (platform::FindObjectsOfType<T>().size() == 1)
            platform::SceneLoader::DontDestroyOnLoad(gameObject());
        else
            platform::Destroy(gameObject());
    }
    void OnApplicationQuit() override {
        std::lock_guard<std::recursive_mutex> lock(_syncobj);
        [[maybe_unused]] static const bool reset = platform::ResetWhenEngineEnds([] {
            std::lock_guard<std::recursive_mutex> again(_syncobj);
            _wasDestroyed = false;
            _instance.reset();
        });
        _wasDestroyed = true;
        _instance.reset();
    }

protected:
    virtual bool IsKeepAcrossScenes() const { return true; }

private:
    // Recursive: T's own Awake may read Instance() while the first read is making it.
    static inline std::recursive_mutex _syncobj;
    static inline bool _wasDestroyed = false;
    static inline platform::Ref<T> _instance;
};

}  // namespace HALCY::Common
