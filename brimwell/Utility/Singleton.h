#pragma once
#include <atomic>
#include <mutex>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Ref.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeName.h"

namespace Brimwell::Utility {

// Single-instance base of the game's managers: T derives from Singleton<T> and is a component.
// Instance() finds an active T in the loaded scenes or makes one on an object named
// "<full type name> (Singleton)"; from its Awake on the manager is kept across scene changes.
// A second copy placed in a scene survives too, but Instance() keeps yielding the first one found.
// Once the application quits, Instance() yields null and makes nothing, until the engine ends:
// the next one starts afresh. State is per T.
//
// A derived class that overrides Awake or OnApplicationQuit calls the base first.
template <class T>
class Singleton : public platform::Behaviour {
public:
    // The one T, found or made on first use; null once the application is quitting.
    static T* Instance() {
        if (_appIsClosing) return nullptr;
        std::lock_guard<std::recursive_mutex> lock(_instanceLock);
        if (!_instance) {
            _instance = platform::FindObjectOfType<T>();
            if (!_instance) {
                // Made where the creation step would move it anyway: the persistent scene outlives
                // every other one, even while the engine tears them down.
                platform::SceneObject* host = platform::Engine::Get().persistentScene().CreateObject(
                    platform::TypeFullName<T>() + " (Singleton)");
                _instance = host->AddComponent<T>();
            }
        }
        return _instance.get();
    }

    // Whether an instance is already known, without making one.
    static bool CheckInstance() { return !_appIsClosing && static_cast<bool>(_instance); }

    void Awake() override {
        if (IsKeepAcrossScenes()) platform::SceneLoader::DontDestroyOnLoad(gameObject());
    }
    void OnApplicationQuit() override {
        [[maybe_unused]] static const bool reset = platform::ResetWhenEngineEnds([] {
            std::lock_guard<std::recursive_mutex> lock(_instanceLock);
            _appIsClosing = false;
            _instance.reset();
        });
        _appIsClosing = true;
    }

protected:
    virtual bool IsKeepAcrossScenes() const { return true; }

private:
    static inline std::atomic<bool> _appIsClosing{false};
    // Recursive: T's own Awake may read Instance() while the first read is making it.
    static inline std::recursive_mutex _instanceLock;
    static inline platform::Ref<T> _instance;
};

}  // namespace Brimwell::Utility
