#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

inline bool InDestroyedTree(const SceneObject& o) {
    for (const SceneObject* at = &o; at; at = at->parent())
        if (at->isDestroying()) return true;
    return false;
}

// Components of type T on active objects of every loaded scene (the persistent one last), in
// scene and tree order. Objects already queued for destruction are left out.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Scene* scene : Engine::Get().scenes())
        for (SceneObject* root : scene->roots())
            for (T* t : root->GetComponentsInChildren<T>(false))
                if (!InDestroyedTree(*t->gameObject())) out.push_back(t);
    return out;
}

template <class T>
T* FindObjectOfType() {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

}  // namespace platform
