#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Scene;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load: 0.9 once built, 1 once activated. Activation waits while
// allowSceneActivation is false.
struct AsyncLoad {
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
    Scene* scene = nullptr;
};

// Scene builders registered by name; loads run at the end of the frame they are asked in.
class SceneLoader {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // Builds at the end of this frame; activates then or, while held, at a later frame's end.
    static std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name,
                                                LoadSceneMode mode = LoadSceneMode::Single);
    // Builds and activates at once (start-up, tests). Returns nullptr for an unknown name.
    static Scene* LoadImmediate(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void Unload(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);

    // Called by the frame loop at the end of each frame.
    static void ProcessPending();
    // Moves a root object to the persistent scene, kept across single loads.
    static void DontDestroyOnLoad(class SceneObject* root);
};

}  // namespace platform
