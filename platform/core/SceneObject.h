#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Scene;

// A node of a scene: name, tag, layer, active flag, transform, ordered children and components.
// Owned by its parent or, for a root, by its scene; templates are roots of no scene.
class SceneObject final : public Object {
public:
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // A template: a tree outside every scene, never active, copied by Instantiate.
    static std::unique_ptr<SceneObject> CreateTemplate(std::string name);
    SceneObject* CreateChild(std::string name);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isTemplate() const;
    bool isDestroying() const { return destroying_ || pendingDestroy_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    Scene* scene() const;
    SceneObject* root();
    size_t childCount() const { return children_.size(); }
    SceneObject* GetChild(size_t i) const { return children_[i].get(); }
    std::vector<SceneObject*> children() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Moves under a new parent (nullptr: a root of the same scene). Keeps the world pose when asked.
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject* ancestor) const;
    // Path of child names separated by '/', relative to this object; nullptr when absent.
    SceneObject* Find(std::string_view path) const;
    std::string path() const;

    // Transform. Rotation is degrees about z; x and y are kept as given.
    Vec3 localPosition;
    Vec3 localEulerAngles;
    Vec3 localScale = Vec3::one();
    Affine2 localMatrix() const;
    Affine2 localToWorld() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world degrees about z
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    float WorldZ() const;
    friend class Scene;
    friend class Component;
    friend SceneObject* Instantiate(const SceneObject& source, SceneObject* parent);
    friend SceneObject* Instantiate(const SceneObject& source, Scene& scene);
    friend void DestroyImmediate(SceneObject* o);
    friend void DestroyImmediate(Component* c);
    friend void Destroy(SceneObject* o);
    friend class Engine;
    friend struct TreeCopier;

    explicit SceneObject(std::string n);
    struct CopyTag {};
    SceneObject(const SceneObject& source, CopyTag);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> c);
    void RefreshActive();
    void Activate();
    void Deactivate();
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c, bool stopRoutines);
    void Teardown();
    void AdoptChild(std::unique_ptr<SceneObject> child, int index = -1);
    std::unique_ptr<SceneObject> ReleaseChild(SceneObject* child);
    std::unique_ptr<SceneObject> DetachFromOwner();

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool pendingDestroy_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Deep copy of a template or a live object, attached under parent (or as a root of scene). Refs
// inside the copied tree point into the copy; Refs to outside keep their target.
SceneObject* Instantiate(const SceneObject& source, SceneObject* parent);
SceneObject* Instantiate(const SceneObject& source, Scene& scene);

// Deferred: the object (or component) goes at the end of the frame.
void Destroy(SceneObject* o);
void Destroy(Component* c);
// At once: OnDisable and OnDestroy, children before parents.
void DestroyImmediate(SceneObject* o);
void DestroyImmediate(Component* c);

}  // namespace platform
