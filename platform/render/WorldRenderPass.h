#pragma once
#include "platform/core/Scene.h"

namespace platform {

// The world pass (render order 0, between the app's clear and present): for every enabled
// camera by depth, the renderers its culling mask sees, clipped to its viewport. It lives in the
// running engine's persistent scene; cameras and renderers install it when first enabled.
class WorldRenderPass final : public SceneSystem {
public:
    static constexpr int kOrder = 0;
    explicit WorldRenderPass(Scene& persistent);

    // Idempotent per engine; does nothing when no engine is running.
    static void Install();
    // The pass itself, for a caller that draws outside the frame loop (benchmarks, tools).
    static void RenderAll();
};

}  // namespace platform
