#pragma once

namespace Brimwell::CustomScene {

enum class scene_type { SCENE_NONE = 0, SCENE_START = 1, SCENE_MAINHOME = 2, SCENE_WORLD = 3, SCENE_MAX = 4 };

enum class scene_depth_type {
    SCENE_DEPTH_NONE = 0,
    SCENE_DEPTH_WORLD_START = 300,
    SCENE_DEPTH_WORLD_END = 301,
    SCENE_DEPTH_MAX = 302,
};

// Which scene a change goes to, at which depth, and whether it goes on the history. Data only.
struct SceneChangeInfo {
    scene_type sceneType = scene_type::SCENE_NONE;
    scene_depth_type depthType = scene_depth_type::SCENE_DEPTH_NONE;
    bool pushStack = false;
};

}  // namespace Brimwell::CustomScene
