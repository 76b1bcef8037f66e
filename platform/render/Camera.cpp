/*
 * Keeps a list of the enabled cameras and converts points between world units and output pixels.
 * OnEnable and OnDisable maintain the list in enabling order, which main and allCameras read. The
 * conversions all rest on pixelRect, worked out anew from the current screen size at each call, so
 * a resize needs no refresh here.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/RunState.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/render/WorldRenderPass.h"

namespace platform {
namespace {

std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { enabledCameras().clear(); });
    return cameras;
}

}  // namespace

void Camera::OnEnable() {
    enabledCameras().push_back(this);
    WorldRenderPass::Install();
}

void Camera::OnDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
    auto& all = enabledCameras();
    for (Camera* c : all)
        if (c->owner().CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = enabledCameras();
    // Sorts a copy: the shared list must stay in enabling order, since main falls back on its
    // front.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    Rect r{rect.x * sw, rect.y * sh, rect.width * sw, rect.height * sh};
    if (!keepReferenceAspect || referenceSize.x <= 0 || referenceSize.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    // The smaller ratio makes both sides fit: a 1000 x 1334 area with a 750 x 1334 reference gives
    // min(1.33, 1) = 1, so the result is 750 wide and starts 125 pixels in.
    float scale = std::min(r.width / referenceSize.x, r.height / referenceSize.y);
    float w = referenceSize.x * scale, h = referenceSize.y * scale;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

float Camera::pixelsPerUnit() const {
    Rect r = pixelRect();
    return orthographicSize > 0 ? r.height / (2 * orthographicSize) : 0.f;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Rect r = pixelRect();
    float ppu = pixelsPerUnit();
    // Without a positive scale there is nothing to divide by, so the camera's own position stands
    // for every screen point.
    if (ppu <= 0) return owner().position().xy();
    return owner().position().xy() + (screen - r.center()) / ppu;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    return pixelRect().center() + (world - owner().position().xy()) * pixelsPerUnit();
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    Rect r = pixelRect();
    Vec2 s = WorldToScreenPoint(world);
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f};
}

Vec2 Camera::WorldToOutputPixel(Vec2 world) const {
    Vec2 s = WorldToScreenPoint(world);
    return {s.x, static_cast<float>(Screen::height()) - s.y};
}

}  // namespace platform
