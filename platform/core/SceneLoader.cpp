/*
 * Turns scene names into running scenes through registered builders. LoadAsync and Unload only
 * queue work in the shared LoaderState; ProcessPending carries it out, unloads first, then loads
 * from the front of the queue. LoadImmediate skips the queue but uses the same Build and Activate
 * steps. A scene is built while not loaded, so its objects stay inactive until Activate has added
 * it to the engine.
 */
#include "platform/core/SceneLoader.h"

#include <map>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {

struct Pending {
    std::shared_ptr<AsyncLoad> op;
    std::unique_ptr<Scene> built;
};

struct LoaderState {
    std::map<std::string, SceneLoader::Builder> builders;
    std::vector<Pending> pending;
    std::vector<Scene*> unloads;
};

LoaderState& state() {
    static LoaderState s;
    // The lambda runs later, when both statics exist. It drops the builders too, so scenes must be
    // registered again for the next engine.
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { state() = LoaderState{}; });
    return s;
}

std::unique_ptr<Scene> Build(const std::string& name) {
    auto it = state().builders.find(name);
    if (it == state().builders.end()) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name);
    it->second(*scene);
    return scene;
}

}  // namespace

struct SceneActivation {
    static Scene* Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
        Engine& e = Engine::Get();
        if (mode == LoadSceneMode::Single)
            for (Scene* s : e.scenes())
                if (s != &e.persistentScene()) e.RemoveScene(s);
        Scene* raw = scene.get();
        e.AddScene(std::move(scene));
        // An additive load becomes the active scene only if there is none. This comes before
        // SetLoaded, whose hooks may call Instantiate without a parent and so need the active
        // scene.
        if (mode == LoadSceneMode::Single || !e.activeScene()) e.SetActiveScene(raw);
        raw->SetLoaded(true);
        return raw;
    }
    static void Unload(Scene* s) { Engine::Get().RemoveScene(s); }
    static void MoveToPersistent(SceneObject* root) {
        Engine& e = Engine::Get();
        Scene* from = root->scene();
        // Children, templates and objects already there are left as they are.
        if (!from || from == &e.persistentScene() || root->parent()) return;
        e.persistentScene().AdoptRoot(from->ReleaseRoot(root));
    }
};

void SceneLoader::Register(std::string name, Builder builder) {
    state().builders[std::move(name)] = std::move(builder);
}

bool SceneLoader::IsRegistered(const std::string& name) { return state().builders.count(name) > 0; }

std::shared_ptr<AsyncLoad> SceneLoader::LoadAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncLoad>();
    op->sceneName = name;
    op->mode = mode;
    state().pending.push_back({op, nullptr});
    return op;
}

Scene* SceneLoader::LoadImmediate(const std::string& name, LoadSceneMode mode) {
    auto scene = Build(name);
    return scene ? SceneActivation::Activate(std::move(scene), mode) : nullptr;
}

void SceneLoader::Unload(Scene* scene) {
    if (scene) state().unloads.push_back(scene);
}

Scene* SceneLoader::GetSceneByName(const std::string& name) {
    for (Scene* s : Engine::Get().scenes())
        if (s->name() == name) return s;
    return nullptr;
}

void SceneLoader::ProcessPending() {
    LoaderState& st = state();
    // Taken out first, so an Unload called from a hook during the loop waits for the next call.
    auto unloads = std::move(st.unloads);
    st.unloads.clear();
    for (Scene* s : unloads) SceneActivation::Unload(s);

    // Loads complete in the order they were asked for; a held one holds those after it.
    while (!st.pending.empty()) {
        Pending& p = st.pending.front();
        if (!p.built && !p.op->failed) {
            p.built = Build(p.op->sceneName);
            if (!p.built) {
                p.op->failed = true;
                // Done with no scene, so a caller waiting on isDone does not wait for ever.
                p.op->isDone = true;
                st.pending.erase(st.pending.begin());
                continue;
            }
            p.op->progress = 0.9f;
        }
        // The built scene stays in the queue, so the next call does not build it again.
        if (!p.op->allowSceneActivation) break;
        // op and built leave the queue before Activate: its hooks may call LoadAsync, and that
        // push_back could leave p dangling.
        auto op = p.op;
        auto built = std::move(p.built);
        st.pending.erase(st.pending.begin());
        op->scene = SceneActivation::Activate(std::move(built), op->mode);
        op->progress = 1;
        op->isDone = true;
    }
}

void SceneLoader::DontDestroyOnLoad(SceneObject* root) { SceneActivation::MoveToPersistent(root); }

}  // namespace platform
