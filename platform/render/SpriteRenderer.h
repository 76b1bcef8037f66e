#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace platform {

// Draws a sprite at its object's world position, rotation and scale, pivot on the position.
// A negative scale or a flip mirrors the sprite about its pivot.
class SpriteRenderer : public Component, public Renderer {
    JB_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<const Sprite> sprite;  // nothing is drawn without one
    Color color = Color::white();          // multiplies the sprite, alpha included
    bool flipX = false;
    bool flipY = false;

    void OnEnable() override;
    void Render(const Camera& camera) const override;
};

}  // namespace platform
