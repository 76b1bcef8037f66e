#pragma once
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class Component;
struct TreeCopier;
void DestroyImmediate(Component* c);
void Destroy(Component* c);

// Base of everything attached to a scene object. Components are owned by their object; the
// lifecycle hooks are called by the runtime (see Engine for the frame order).
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override = default;

    SceneObject* gameObject() const { return owner_; }
    SceneObject& owner() const { return *owner_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy of a loaded scene, and enabled.
    bool isActiveAndEnabled() const;

    // Deep copy used by Instantiate; every component is copyable (JB_COMPONENT defines it).
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Lifecycle: Awake once when first active in a loaded scene, then OnEnable/OnDisable as it
    // becomes active-and-enabled or stops being so, OnDestroy when it goes (only if awoken).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend struct TreeCopier;
    friend void DestroyImmediate(Component* c);
    friend void Destroy(Component* c);
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroying_ = false;
};

}  // namespace platform

// Defines Clone() for a concrete component type.
#define JB_COMPONENT(Type)                                                                                  \
public:                                                                                                     \
    std::unique_ptr<::platform::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                                            \
private:
