/*
 * Keeps a shared list of enabled canvases and derives each canvas's pixel area, scale and mapping
 * to the screen. OnEnable and OnDisable maintain the list, which RootCanvases filters and sorts
 * into a new vector per call. Sizes and transforms are worked out on demand from pixelRect and
 * scaleFactor, so no cached geometry can go stale here.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/RunState.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIRenderPass.h"

namespace platform {
namespace {

std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> canvases;
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { enabledCanvases().clear(); });
    return canvases;
}

}  // namespace

bool Canvas::isRootCanvas() const {
    const SceneObject* p = owner().parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    // Overwritten at each canvas met on the way up, so the topmost one wins, not the nearest.
    Canvas* root = this;
    for (SceneObject* o = owner().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Rect Canvas::pixelRect() const {
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = worldCamera.get(); cam && cam->enabled()) return cam->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    const auto* scaler = owner().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    Rect r = pixelRect();
    float s = scaler->ScaleFor({r.width, r.height});
    // size() divides by this and raycasts invert the transform built from it, so a zero or
    // negative scale becomes 1.
    return s > 0 ? s : 1;
}

Vec2 Canvas::size() const {
    Rect r = pixelRect();
    float s = scaleFactor();
    return {r.width / s, r.height / s};
}

Affine2 Canvas::canvasToScreen() const {
    Rect r = pixelRect();
    float s = scaleFactor();
    return Affine2::TRS({r.x, r.y}, 0, {s, s});
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : enabledCanvases())
        if (c->isRootCanvas()) out.push_back(c);
    // The sort must be stable: canvases with equal sortingOrder keep the order in which they were
    // enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::OnEnable() {
    enabledCanvases().push_back(this);
    UIRenderPass::Install();
}

void Canvas::OnDisable() { std::erase(enabledCanvases(), this); }

}  // namespace platform
