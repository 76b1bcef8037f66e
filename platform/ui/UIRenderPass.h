#pragma once
#include "platform/core/Scene.h"

namespace platform {

// The interface pass (render order 100, after the world): lays out and draws every root canvas
// by sorting order, clipping to rect masks. It lives in the running engine's persistent scene;
// canvases install it when first enabled.
class UIRenderPass final : public SceneSystem {
public:
    static constexpr int kOrder = 100;
    explicit UIRenderPass(Scene& persistent);

    // Idempotent per engine; does nothing when no engine is running.
    static void Install();
    static void RenderAll();
};

}  // namespace platform
