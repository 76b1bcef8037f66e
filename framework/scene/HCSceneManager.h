#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/HCSingleton.h"
#include "framework/scene/HCIScene.h"
#include "framework/scene/HCSceneController.h"
#include "platform/assets/Addressables.h"

namespace HALCY::Common {

// Loads and unloads scenes one request at a time from the frame loop. A scene is named by an
// address of the content catalogs (one that begins with "Assets") or by the name of a bundle in
// "maps/" of the data folder or of the assets folder ("<name>.bundle_aos"): a zip archive whose
// entries ending in ".scene" name registered scenes by their file name (bundles carry data, never
// code). No request waits on the network on the frame thread. A request that fails logs why and
// leaves its queue, so the ones behind it go on; its completion is not called.
class HCSceneManager : public HCSingleton<HCSceneManager> {
    JB_COMPONENT(HCSceneManager)
public:
    struct HCScene;
    using SceneRecord = std::shared_ptr<HCScene>;
    using Completion = std::function<void(const SceneRecord&)>;

    // One request and, once loaded, one loaded scene.
    struct HCScene {
        platform::LoadSceneMode mode = platform::LoadSceneMode::Single;
        std::string targetSceneAddress;
        std::string targetScenePath;
        platform::AsyncOperationHandle<platform::SceneInstance> sceneInstance;
        platform::Scene* scene = nullptr;
        Completion onComplete;
        bool loaded = false;
        bool unloaded = false;
        bool loading = false;
        std::vector<HCRegexDownloadRule> targetRules;
        std::string loadingPopupPath;
        platform::Ref<platform::Component> loadingPopup;
        bool showLoadingUI = false;
        platform::Ref<platform::Component> sceneComponent;  // the one implementing HCIScene

        HCIScene* sceneInterface() const;
        HCIDownloadPopup* downloadPopup() const;
        // Whether its scene is still one of the engine's.
        bool isSceneLoaded() const;
    };

    std::function<void()> onShowLoadingUI;
    std::function<void()> onHideLoadingUI;
    std::vector<SceneRecord> loadScenes;
    std::vector<SceneRecord> unloadScenes;
    std::vector<SceneRecord> loadedScenes;
    bool initalitedStartScene = false;
    platform::Ref<HCSceneController> SceneController;

    void InitSceneManager();

    // A single-mode or additive load, queued; an address already loaded is entered again at once.
    SceneRecord LoadScene(const std::string& address, Completion onComplete = {}, bool showLoadingUI = false);
    SceneRecord AddScene(const std::string& address, Completion onComplete = {}, bool showLoadingUI = false);
    // Queues the unload of a loaded scene of exactly this address; nothing when there is none.
    // onComplete runs once the scene is gone.
    void UnloadScene(const std::string& address, Completion onComplete = {});
    // A single-mode load, unresolved and without callbacks, after the download popup at
    // loadingPopupPath has downloaded what the rule picks.
    void DownloadBundlesAndLoadScene(const std::string& address, const std::string& loadingPopupPath,
                                     HCRegexDownloadRule rule);
    // Outside the content-authoring editor (always, here) these are LoadScene(address, onComplete,
    // true) and AddScene(address, onComplete, false).
    void LoadSceneMapBundle(const std::string& address, Completion onComplete, bool showLoadingUI);
    void AddSceneMapBundle(const std::string& address, Completion onComplete, bool showLoadingUI);
    // Calls onComplete with the primary key of the first location of the label, or "".
    void GetAddressableAddress(const std::string& label, std::function<void(const std::string&)> onComplete);
    // The address itself, or the path of the bundle it names; "" (logged) when there is none. A
    // bundle folder given as a URL is not asked here: the bundle's own read checks it.
    std::string CheckAddressByPlatform(const std::string& address) const;

    void SetMessagingDeliverer(HCSceneController::eSceneControllerType senderType,
                               HCSceneController::eSceneControllerType targetSceneType,
                               HCSceneController::eMessagingDelivererType delivererType,
                               std::string delivererData);
    const HCMessagingDeliverer* GetMessagingDeliverer() const;
    void ResetMessagingDeliverer() { MessagingDeliverer.reset(); }

    // Where bundles are looked for: the data folder (default: this run's) and the packaged
    // content (default: the assets folder).
    void SetBundleFolders(std::string writable, std::string packaged);

    void Update() override;
    void OnDestroy() override;

private:
    SceneRecord Queue(const std::string& address, platform::LoadSceneMode mode, Completion onComplete,
                      bool showLoadingUI);
    void StepLoad();
    void StepUnload();
    void StartLoad(const SceneRecord& request);
    platform::Routine LoadAddressable(SceneRecord request);
    platform::Routine LoadBundle(SceneRecord request);
    platform::Routine Unload(SceneRecord request);
    platform::Routine FindAddress(std::string label, std::function<void(const std::string&)> onComplete);
    void Arrive(const SceneRecord& request, platform::Scene* scene);
    void Fail(const SceneRecord& request);

    std::optional<HCMessagingDeliverer> MessagingDeliverer;
    std::optional<std::string> writableFolder_;
    std::optional<std::string> packagedFolder_;
};

}  // namespace HALCY::Common
