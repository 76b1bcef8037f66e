/*
 * Lays out canvas trees with two recursive walks. Fitters run from the leaves up, so a parent's
 * fitter runs after those of its children; groups run from the root down, so a child's group runs
 * once its own object has been placed. Rebuild makes both walks twice, and each walk passes over
 * an inactive child together with all that lies below it.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {
namespace {

void FitBottomUp(SceneObject& o) {
    for (size_t i = 0; i < o.childCount(); ++i)
        if (SceneObject* c = o.GetChild(i); c->activeSelf()) FitBottomUp(*c);
    for (auto* f : o.GetComponents<ContentSizeFitter>())
        if (f->enabled()) f->Fit();
}

void ArrangeTopDown(SceneObject& o) {
    for (auto* g : o.GetComponents<LayoutGroup>())
        if (g->enabled()) g->Arrange();
    for (size_t i = 0; i < o.childCount(); ++i)
        if (SceneObject* c = o.GetChild(i); c->activeSelf()) ArrangeTopDown(*c);
}

}  // namespace

void LayoutRebuilder::RebuildAll() {
    for (Canvas* c : Canvas::RootCanvases()) Rebuild(c->owner());
}

void LayoutRebuilder::Rebuild(SceneObject& root) {
    // The walks test only activeSelf of the children, so the state of the ancestors is checked
    // once, here.
    if (!root.activeInHierarchy()) return;
    FitBottomUp(root);
    ArrangeTopDown(root);
    // A group that sized its children changes what their own fitters and groups see.
    FitBottomUp(root);
    ArrangeTopDown(root);
}

Vec2 LayoutRebuilder::PreferredSize(const SceneObject& o) {
    // The first enabled group decides alone, even when a graphic on the same object is larger.
    for (auto* g : o.GetComponents<LayoutGroup>())
        if (g->enabled()) return g->preferredSize();
    Vec2 best;
    for (auto* g : o.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        Vec2 p = g->preferredSize();
        best = {std::max(best.x, p.x), std::max(best.y, p.y)};
    }
    return best;
}

}  // namespace platform
