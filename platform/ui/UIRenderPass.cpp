/*
 * Runs the interface's share of a frame: routes input, rebuilds layouts, then draws the root
 * canvases. Install creates the system in the persistent scene, and its constructor registers
 * RenderAll with the engine. DrawCanvas walks one canvas and hands each enabled graphic its
 * geometry, output transform, scale and group alpha.
 */
#include "platform/ui/UIRenderPass.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/render/Draw.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/internal/UITree.h"

namespace platform {
namespace {

// Screen pixels (origin bottom-left) to output pixels (origin top-left).
Affine2 ScreenToOutput() { return {1, 0, 0, -1, 0, static_cast<float>(Screen::height())}; }

void DrawCanvas(Canvas& canvas) {
    Affine2 toOutput = ScreenToOutput() * canvas.canvasToScreen();
    float ppu = canvas.scaleFactor();
    bool clipped = false;
    Rect clip;
    UITree::Walk(canvas, [&](const UINode& node) {
        // Skips this node's graphics only; the walk still goes on to its children.
        if (node.group.alpha <= 0) return;
        for (auto* g : node.object->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            // The clip is sent to Draw only when it differs from the last one set, so neighbours
            // under the same mask share it.
            if (node.clipped != clipped || (node.clipped && !(node.clip == clip))) {
                clipped = node.clipped, clip = node.clip;
                if (clipped) {
                    // The output transform flips y, so the box is rebuilt from its transformed
                    // corners to keep its width and height positive.
                    Rect out = UIGeometry{toOutput, clip}.Bounds();
                    Draw::SetClip(&out);
                } else {
                    Draw::SetClip(nullptr);
                }
            }
            g->Render({node.geometry, toOutput * node.geometry.toCanvas, ppu, node.group.alpha});
        }
    });
    // The next canvas starts by assuming no clip is set, so none may be left behind.
    if (clipped) Draw::SetClip(nullptr);
}

}  // namespace

UIRenderPass::UIRenderPass(Scene&) {
    Engine::Get().AddRenderPass(kOrder, [] { RenderAll(); });
}

void UIRenderPass::Install() {
    if (Engine::Exists()) Engine::Get().persistentScene().System<UIRenderPass>();
}

void UIRenderPass::RenderAll() {
    // A frame nobody asked about still has its touch routed, so no press is missed.
    if (EventSystem* es = EventSystem::current()) es->Process();
    // Must precede drawing, which reads the rectangles that layout settles; it also runs when
    // drawing is unavailable.
    LayoutRebuilder::RebuildAll();
    if (!Draw::available()) return;
    for (Canvas* c : Canvas::RootCanvases()) DrawCanvas(*c);
}

}  // namespace platform
