/*
 * Draws the renderers of the loaded scenes through each camera. Install asks the persistent scene
 * for the system, whose constructor registers RenderAll with the engine. RenderAll gathers enabled
 * renderers by walking the object trees, sorts them once, and goes through that list for each
 * camera with the clip set to its view. Layers decide which cameras see an item, not the drawing
 * order.
 */
#include "platform/render/WorldRenderPass.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

struct Item {
    const Renderer* renderer;
    int layer;
    float z;
    int order;
};

void Walk(const SceneObject& o, int& order, std::vector<Item>& out) {
    // An inactive object ends the walk here, leaving out its children too.
    if (!o.activeInHierarchy()) return;
    bool zKnown = false;
    float z = 0;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        auto* r = ComponentCast<Renderer>(c.get());
        if (!r) continue;
        if (!zKnown) z = o.position().z, zKnown = true;
        out.push_back({r, o.layer, z, order++});
    }
    for (size_t i = 0; i < o.childCount(); ++i) Walk(*o.GetChild(i), order, out);
}

void Collect(std::vector<Item>& out) {
    int order = 0;
    for (Scene* s : Engine::Get().scenes()) {
        if (!s->isLoaded()) continue;
        for (SceneObject* root : s->roots()) Walk(*root, order, out);
    }
    // Back to front: lower sortingOrder first, then larger z, then the order of the walk. With
    // equal sortingOrder, z 5 is drawn before z 2.
    std::stable_sort(out.begin(), out.end(), [](const Item& a, const Item& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        return a.order < b.order;
    });
}

}  // namespace

WorldRenderPass::WorldRenderPass(Scene&) {
    Engine::Get().AddRenderPass(kOrder, [] { RenderAll(); });
}

void WorldRenderPass::Install() {
    if (Engine::Exists()) Engine::Get().persistentScene().System<WorldRenderPass>();
}

void WorldRenderPass::RenderAll() {
    if (!Draw::available() || !Engine::Exists()) return;
    std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) return;
    thread_local std::vector<Item> items;
    items.clear();
    Collect(items);
    Rect previous;
    bool clipped = Draw::GetClip(&previous);
    for (Camera* camera : cameras) {
        Rect view = camera->pixelRect();
        // The view counts y from the bottom, the clip from the top: on a 1000 high screen, a view
        // at y 0 of height 400 clips from 600.
        Rect clip{view.x, static_cast<float>(Screen::height()) - view.y - view.height, view.width,
                  view.height};
        Draw::SetClip(&clip);
        for (const Item& item : items)
            if (camera->cullingMask & (1u << (item.layer & 31))) item.renderer->Render(*camera);
    }
    Draw::SetClip(clipped ? &previous : nullptr);
}

}  // namespace platform
