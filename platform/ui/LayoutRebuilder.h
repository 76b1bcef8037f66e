#pragma once
#include "platform/core/Math.h"

namespace platform {

class SceneObject;

// Runs the layout of interface trees: content size fitters bottom-up, then layout groups
// top-down. The interface pass and the pointer router call it; code that reads a laid-out size
// in the same frame it changed the content may call it too.
class LayoutRebuilder {
public:
    static void RebuildAll();
    static void Rebuild(SceneObject& root);
    // Preferred size of an object's content, in canvas units: its layout group's, else the
    // largest of its graphics'.
    static Vec2 PreferredSize(const SceneObject& object);
};

}  // namespace platform
