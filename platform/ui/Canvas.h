#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Camera;

enum class RenderMode {
    ScreenSpaceOverlay,  // covers the whole screen
    ScreenSpaceCamera,   // covers the viewport of worldCamera (the whole screen without one)
};

// The root of an interface tree. Root canvases (no canvas above) are drawn by the interface pass
// after the world, lowest sorting order first; a canvas below another is part of it. Pointer
// raycasts try the highest sorting order first. Canvas units become pixels through the
// CanvasScaler on the same object (one unit per pixel without one).
class Canvas : public Component {
    JB_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The covered area in screen pixels, origin bottom-left.
    Rect pixelRect() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The covered area in canvas units.
    Vec2 size() const;
    Affine2 canvasToScreen() const;

    // Enabled root canvases on active objects, back to front (sorting order, then enable order).
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
