/*
 * Implements the object tree: ownership, transforms, activation, copying and destruction. A node
 * in a scene is held by a unique_ptr in its parent or, for a root, in the scene, and moves by
 * being released from one owner and adopted by another. Adoption ends in RefreshActive, which
 * works out the active state and passes a change on through Activate or Deactivate to components
 * and children. Those two call hooks that may alter the tree, so they walk over Refs taken
 * beforehand. World transforms are computed from the parents on demand, not cached.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

// Copies the object's own data only. Parent, scene and activeInHierarchy_ keep their defaults, so
// a copy of a live object starts inactive and unowned; TreeCopier adds components and children.
SceneObject::SceneObject(const SceneObject& s, CopyTag)
    : Object(s),
      name(s.name),
      tag(s.tag),
      layer(s.layer),
      localPosition(s.localPosition),
      localEulerAngles(s.localEulerAngles),
      localScale(s.localScale),
      activeSelf_(s.activeSelf_) {}

SceneObject::~SceneObject() = default;

std::unique_ptr<SceneObject> SceneObject::CreateTemplate(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject* SceneObject::CreateChild(std::string childName) {
    std::unique_ptr<SceneObject> c(new SceneObject(std::move(childName)));
    SceneObject* raw = c.get();
    AdoptChild(std::move(c));
    return raw;
}

// Only the root holds scene_, so the answer is found by climbing; a template tree yields nullptr.
Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool SceneObject::isTemplate() const { return scene() == nullptr; }

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int SceneObject::GetSiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
    } else if (scene_) {
        auto r = scene_->roots();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i] == this) return static_cast<int>(i);
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == this; });
    auto self = std::move(*it);
    v.erase(it);
    // Clamped after the removal: of 3 siblings 2 remain, so the 3 passed by SetAsLastSibling
    // becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// An object counts as its own child, which lets SetParent refuse the object itself as well as its
// descendants.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    if (parent_) return parent_->ReleaseChild(this);
    if (scene_) return scene_->ReleaseRoot(this);
    return nullptr;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    // A template root also has a null parent_, but no scene_, so it goes on to the checks.
    if (newParent == parent_ && (newParent || scene_)) return;
    JB_REQUIRE(!(newParent && newParent->IsChildOf(this)),
               "SetParent would make a cycle: parent it elsewhere");
    JB_REQUIRE(parent_ || scene_, "SetParent on a template root: Instantiate it first");
    Scene* sceneOfObject = scene();
    JB_REQUIRE(newParent || sceneOfObject, "SetParent(nullptr) outside a scene: give it a parent");
    // The world pose is read while the old parent is still attached, as it is computed through
    // that parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    std::unique_ptr<SceneObject> self = DetachFromOwner();
    if (newParent)
        newParent->AdoptChild(std::move(self));
    else if (sceneOfObject)
        sceneOfObject->AdoptRoot(std::move(self));
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Undoes the new parent's scale: world 2 under a parent of 4 gives local 0.5. A parent
        // scale of 0 cannot be undone, so the world value is used as it is.
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        localScale.x = ps.x != 0 ? worldScale.x / ps.x : worldScale.x;
        localScale.y = ps.y != 0 ? worldScale.y / ps.y : worldScale.y;
    }
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
    SceneObject* raw = child.get();
    raw->parent_ = this;
    raw->scene_ = nullptr;
    if (index < 0 || index > static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    // Releasing leaves activeInHierarchy_ alone, so a move between two active parents changes
    // nothing here and calls no OnDisable or OnEnable.
    raw->RefreshActive();
}

std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

// Takes one name per turn: "Canvas/Lobby" looks for Canvas, then for Lobby inside it. The first
// child with a name wins, and there is no going back to a later one of the same name. An empty
// path returns this object.
SceneObject* SceneObject::Find(std::string_view p) const {
    const SceneObject* cur = this;
    while (!p.empty()) {
        auto slash = p.find('/');
        std::string_view head = p.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == head) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

// Transform ----------------------------------------------------------------------------------

Affine2 SceneObject::localMatrix() const {
    return Affine2::TRS(localPosition.xy(), localEulerAngles.z, {localScale.x, localScale.y});
}

Affine2 SceneObject::localToWorld() const {
    return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition;
    Vec2 p = parent_->localToWorld().Apply(localPosition.xy());
    return {p.x, p.y, parent_->WorldZ() + localPosition.z};
}

// Summed from the top, as the whole transform would be, without rebuilding it level by level.
float SceneObject::WorldZ() const { return parent_ ? parent_->WorldZ() + localPosition.z : localPosition.z; }

void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // The inverse parent matrix takes x and y to local space. z is outside the 2D matrix and only
    // adds up, so world 8 under a parent at 5 gives 3.
    Vec2 p = parent_->localToWorld().Inverse().Apply(world.xy());
    localPosition = {p.x, p.y, world.z - parent_->position().z};
}

float SceneObject::rotation() const {
    // A plain sum, not wrapped: 350 under 20 gives 370.
    return parent_ ? parent_->rotation() + localEulerAngles.z : localEulerAngles.z;
}

void SceneObject::SetRotation(float worldDegrees) {
    localEulerAngles.z = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec2 SceneObject::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    if (!parent_) return s;
    Vec2 ps = parent_->lossyScale();
    return {s.x * ps.x, s.y * ps.y};
}

Vec2 SceneObject::TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
Vec2 SceneObject::InverseTransformPoint(Vec2 world) const { return localToWorld().Inverse().Apply(world); }

// Lifecycle ----------------------------------------------------------------------------------

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    if (destroying_) return;
    // A child follows its parent's flag and a root its scene's loaded state, so a template root is
    // never active.
    bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLoaded()));
    if (now == activeInHierarchy_) return;
    // Set before the hooks run: children read this flag, and a component added by a hook is
    // activated by Attach at once.
    activeInHierarchy_ = now;
    if (now)
        Activate();
    else
        Deactivate();
}

void SceneObject::Activate() {
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& c : comps) {
        if (!activeInHierarchy_) return;  // a hook switched us off again
        if (Component* raw = c.get()) ActivateComponent(raw);
    }
    std::vector<Ref<SceneObject>> kids;
    for (auto& ch : children_) kids.emplace_back(ch.get());
    // A child destroyed or moved elsewhere by an earlier hook is skipped.
    for (auto& k : kids)
        if (SceneObject* raw = k.get(); raw && raw->parent_ == this) raw->RefreshActive();
}

void SceneObject::Deactivate() {
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    // Passing true stops routines on disabled components too, as that step comes before the live_
    // check.
    for (auto& c : comps)
        if (Component* raw = c.get()) DeactivateComponent(raw, true);
    std::vector<Ref<SceneObject>> kids;
    for (auto& ch : children_) kids.emplace_back(ch.get());
    for (auto& k : kids)
        if (SceneObject* raw = k.get(); raw && raw->parent_ == this) raw->RefreshActive();
}

void SceneObject::ActivateComponent(Component* c) {
    if (c->destroying_) return;
    Ref<Component> alive(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or switched the object off. awoken_ stays set, so
        // a later activation does not call Awake again.
        if (!alive || !activeInHierarchy_) return;
    }
    // live_ pairs each OnEnable with one OnDisable. It is set before the calls below, so a nested
    // activation does not repeat them.
    if (c->enabled_ && !c->live_) {
        c->live_ = true;
        if (auto* b = ComponentCast<Behaviour>(c)) Engine::Get().RegisterLive(b);
        c->OnEnable();
    }
}

void SceneObject::DeactivateComponent(Component* c, bool stopRoutines) {
    if (stopRoutines)
        if (auto* b = ComponentCast<Behaviour>(c)) b->StopAllRoutines();
    if (!c->live_) return;
    c->live_ = false;
    Engine::NoteLeft();
    c->OnDisable();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // On an inactive object Awake waits until the object first becomes active.
    if (activeInHierarchy_) ActivateComponent(raw);
}

// Runs the closing hooks, children first, but frees nothing. destroying_ is set at the start so
// that a SetActive or DestroyImmediate on this object from a hook does not start another pass.
void SceneObject::Teardown() {
    destroying_ = true;
    std::vector<Ref<SceneObject>> kids;
    for (auto& ch : children_) kids.emplace_back(ch.get());
    for (auto& k : kids)
        if (SceneObject* raw = k.get()) raw->Teardown();
    for (auto& c : components_) {
        Component* raw = c.get();
        raw->destroying_ = true;
        if (raw->live_) {
            raw->live_ = false;
            Engine::NoteLeft();
            raw->OnDisable();
        }
        if (auto* b = ComponentCast<Behaviour>(raw); b && Engine::Exists()) Engine::Get().ForgetOwner(b);
        if (raw->awoken_) raw->OnDestroy();
    }
    activeInHierarchy_ = false;
}

// Instantiate and destroy --------------------------------------------------------------------

namespace {

void ReserveTree(InstantiateRemap& remap, const SceneObject& o) {
    remap.Reserve(o.handle());
    for (auto& c : o.components()) remap.Reserve(c->handle());
    for (size_t i = 0; i < o.childCount(); ++i) ReserveTree(remap, *o.GetChild(i));
}

}  // namespace

// Links owner_ and parent_ directly instead of through Attach and AdoptChild. No Awake or OnEnable
// runs on a half-built tree; they start when the finished copy is adopted.
struct TreeCopier {
    static std::unique_ptr<SceneObject> Copy(const SceneObject& s) {
        std::unique_ptr<SceneObject> d(new SceneObject(s, SceneObject::CopyTag{}));
        for (auto& c : s.components_) {
            auto copy = c->Clone();
            copy->owner_ = d.get();
            d->components_.push_back(std::move(copy));
        }
        for (auto& ch : s.children_) {
            auto kid = Copy(*ch);
            kid->parent_ = d.get();
            d->children_.push_back(std::move(kid));
        }
        return d;
    }
};

static std::unique_ptr<SceneObject> CopyTree(const SceneObject& source) {
    InstantiateRemap remap;
    ReserveTree(remap, source);
    return TreeCopier::Copy(source);
}

SceneObject* Instantiate(const SceneObject& source, SceneObject* parent) {
    if (!parent) {
        Scene* s = Engine::Get().activeScene();
        JB_REQUIRE(s, "Instantiate without a parent needs an active scene: load one or pass a parent",
                   nullptr);
        return Instantiate(source, *s);
    }
    // The copy is complete before it is attached, so an object can be instantiated under itself
    // without copying the copy.
    auto copy = CopyTree(source);
    SceneObject* raw = copy.get();
    parent->AdoptChild(std::move(copy));
    return raw;
}

SceneObject* Instantiate(const SceneObject& source, Scene& scene) {
    auto copy = CopyTree(source);
    SceneObject* raw = copy.get();
    scene.AdoptRoot(std::move(copy));
    return raw;
}

void Destroy(SceneObject* o) {
    if (!o || o->pendingDestroy_ || o->destroying_) return;
    // Marks the object so that a second Destroy queues nothing. The queue gets a handle, not a
    // pointer, as the object may be gone before the queue is worked through.
    o->pendingDestroy_ = true;
    Engine::Get().QueueDestroy(o->handle());
}

void Destroy(Component* c) {
    if (!c || c->destroying_) return;
    Engine::Get().QueueDestroy(c->handle());
}

void DestroyImmediate(SceneObject* o) {
    if (!o || o->destroying_) return;
    // Hooks run while the object is still in place, so they can reach its parent and scene. self
    // then frees the detached tree on return.
    o->Teardown();
    std::unique_ptr<SceneObject> self = o->DetachFromOwner();
    // A template root has no owner: the caller owns it and frees it.
    (void)self;
}

void DestroyImmediate(Component* c) {
    if (!c || c->destroying_) return;
    SceneObject* o = c->owner_;
    // Set before the hooks, so a DestroyImmediate on the same component from OnDisable returns at
    // once.
    c->destroying_ = true;
    if (c->live_) {
        c->live_ = false;
        Engine::NoteLeft();
        c->OnDisable();
    }
    if (auto* b = ComponentCast<Behaviour>(c); b && Engine::Exists()) Engine::Get().ForgetOwner(b);
    if (c->awoken_) c->OnDestroy();
    auto& v = o->components_;
    // Looked up only now, since the hooks may have added or removed other components. The erase
    // frees c.
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
}

}  // namespace platform
