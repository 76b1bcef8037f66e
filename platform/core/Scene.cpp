/*
 * Keeps the root objects and systems of one scene and ties the roots' active state to its loaded
 * flag. Roots come in through AdoptRoot and go out through ReleaseRoot, ownership moving with the
 * unique_ptr. AdoptRoot and SetLoaded both end in RefreshActive, so component hooks may run inside
 * either.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace platform {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

SceneObject* Scene::CreateObject(std::string name) {
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name)));
    SceneObject* raw = o.get();
    AdoptRoot(std::move(o));
    return raw;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

SceneObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // Names may repeat among roots: for "Canvas/Lobby", if the first Canvas has no Lobby, the
        // next Canvas is tried.
        if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::FixedStepSystems(float dt) {
    // By index, since a FixedStep that asks for a new System can grow the vector.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep(dt);
}

void Scene::SetLoaded(bool loaded) {
    if (loaded_ == loaded) return;
    loaded_ = loaded;
    for (auto* r : roots()) r->RefreshActive();
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> root, int index) {
    SceneObject* raw = root.get();
    raw->parent_ = nullptr;
    raw->scene_ = this;
    if (index < 0 || index > static_cast<int>(roots_.size()))
        roots_.push_back(std::move(root));
    else
        roots_.insert(roots_.begin() + index, std::move(root));
    raw->RefreshActive();
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    return out;
}

void Scene::DestroyAll() {
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    // Only after the objects, whose OnDisable and OnDestroy may still use a system.
    systems_.clear();
}

}  // namespace platform
