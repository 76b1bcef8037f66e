/*
 * Walks a canvas's active objects depth first, parents before children and siblings in child
 * order. Walk builds the root node, and Visit adds each object's groups and mask before calling
 * the visitor, then derives the children's geometry.
 */
#include "platform/ui/internal/UITree.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"

namespace platform {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give zero width or height, never a negative size.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The node is taken by value, so a group or mask reaches the object's descendants but not its
// siblings.
void Visit(UINode node, const std::function<void(const UINode&)>& visit) {
    SceneObject& o = *node.object;
    for (auto* g : o.GetComponents<CanvasGroup>())
        if (g->enabled()) node.group = g->Combine(node.group);
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
        Rect r = node.geometry.Bounds();
        // Nested masks only narrow: a clip spanning x 0 to 100 and a mask spanning 60 to 160 leave
        // 60 to 100.
        node.clip = node.clipped ? Intersect(node.clip, r) : r;
        node.clipped = true;
    }
    visit(node);
    for (size_t i = 0; i < o.childCount(); ++i) {
        SceneObject* child = o.GetChild(i);
        if (!child->activeInHierarchy()) continue;
        UINode next = node;
        next.object = child;
        next.geometry = UIGeometry::OfChild(node.geometry, *child);
        Visit(next, visit);
    }
}

}  // namespace

void UITree::Walk(Canvas& root, const std::function<void(const UINode&)>& visit) {
    SceneObject& o = root.owner();
    if (!o.activeInHierarchy()) return;
    UINode node;
    node.object = &o;
    node.geometry = UIGeometry::OfRoot(root);
    // Groups above the canvas object still apply.
    if (o.parent()) node.group = CanvasGroup::EffectOn(*o.parent());
    Visit(node, visit);
}

}  // namespace platform
