#pragma once

namespace platform {

class Camera;

// Something the world pass draws (sprite renderers, soft bodies, particle bursts). The pass
// draws the enabled renderers on active objects of every loaded scene, by sorting order, then
// farther z first, then hierarchy order.
class Renderer {
public:
    virtual ~Renderer() = default;
    int sortingOrder = 0;
    // Draws in the camera's view; only called while a display is open.
    virtual void Render(const Camera& camera) const = 0;
};

}  // namespace platform
