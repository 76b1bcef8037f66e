#pragma once
#include <functional>

#include "platform/core/Math.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIGeometry.h"

namespace platform {

class Canvas;
class SceneObject;

// One active object of an interface tree as the pass and the raycaster see it.
struct UINode {
    SceneObject* object = nullptr;
    UIGeometry geometry;
    CanvasGroup::Effect group;
    bool clipped = false;
    Rect clip;  // canvas units, when clipped
};

// Walks the active objects under a root canvas in drawing order: parents first, then the
// children in order.
class UITree {
public:
    static void Walk(Canvas& root, const std::function<void(const UINode&)>& visit);
};

}  // namespace platform
