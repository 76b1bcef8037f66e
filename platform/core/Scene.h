#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

// Per-scene service stepped by the frame loop (the physics world is one).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
};

// A loaded (or loading) scene: it owns its root objects and its systems.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Objects are active only in a loaded scene; a scene being built is not loaded yet.
    bool isLoaded() const { return loaded_; }

    SceneObject* CreateObject(std::string name);
    std::vector<SceneObject*> roots() const;
    size_t rootCount() const { return roots_.size(); }
    // Object by name or path ("Canvas/Lobby") among this scene's roots, active or not.
    SceneObject* Find(std::string_view path) const;

    template <class T>
    T& System() {
        for (auto& [type, sys] : systems_)
            if (type == typeid(T)) return static_cast<T&>(*sys);
        systems_.emplace_back(typeid(T), std::make_unique<T>(*this));
        return static_cast<T&>(*systems_.back().second);
    }
    template <class T>
    T* FindSystem() const {
        for (auto& [type, sys] : systems_)
            if (type == typeid(T)) return static_cast<T*>(sys.get());
        return nullptr;
    }
    void FixedStepSystems(float dt);

private:
    friend class SceneObject;
    friend struct SceneActivation;
    friend class Engine;
    friend SceneObject* Instantiate(const SceneObject& source, Scene& scene);

    void SetLoaded(bool loaded);
    void AdoptRoot(std::unique_ptr<SceneObject> root, int index = -1);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* root);
    void DestroyAll();

    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
};

}  // namespace platform
