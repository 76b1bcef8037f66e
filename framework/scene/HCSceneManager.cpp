/*
 * Loads and unloads scenes one at a time from two queues. Public calls only add records to
 * loadScenes or unloadScenes; Update looks at the head of each queue every frame and starts its
 * routine. A load ends in Arrive, which moves the record to loadedScenes and informs the scene and
 * the caller, or in Fail, which drops it. The record is shared by the queues, the routines and the
 * caller, and its loading, loaded and unloaded flags keep a step from starting twice. Addresses
 * beginning with "Assets" go through Addressables, all others are read as zip bundles.
 */
#include "framework/scene/HCSceneManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "framework/log/HCLogUtility.h"
#include "framework/ui/HCUIManager.h"
#include "platform/core/Resources.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/DataFolder.h"
#include "platform/zip/ZipReader.h"

namespace HALCY::Common {
namespace {

using platform::LoadSceneMode;

// Bundles are built per platform; this program runs where the Android build's bundles apply.
constexpr const char* kBundleExtension = ".bundle_aos";
// The entry's file name without this ending is the name the scene must be registered under.
constexpr const char* kSceneEntry = ".scene";

// Gives the first component that implements I, in the object's component order, as a Ref to the
// component itself; callers cast it again when they need the interface.
template <class I>
platform::Ref<platform::Component> FindImplementation(const platform::SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<I*>(c.get())) return c.get();
    return {};
}

platform::Ref<platform::Component> FindSceneInterface(platform::Scene* scene) {
    if (!scene) return {};
    // Only root objects are searched, so an HCIScene on a child object is not found and the scene
    // gets no load or unload calls.
    for (platform::SceneObject* root : scene->roots())
        if (auto found = FindImplementation<HCIScene>(*root)) return found;
    return {};
}

// "/data//" becomes "/data", while a lone "/" is kept because of the size test.
std::string WithoutSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::optional<platform::Bytes> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // None means the file could not be opened. An empty file gives empty bytes, which then go on
    // to the zip reader.
    if (!in) return std::nullopt;
    return platform::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// ---- records

HCIScene* HCSceneManager::HCScene::sceneInterface() const {
    // Cast anew at each call, so nothing keeps an interface pointer that could outlive its
    // component. A null component gives a null interface.
    return dynamic_cast<HCIScene*>(sceneComponent.get());
}

HCIDownloadPopup* HCSceneManager::HCScene::downloadPopup() const {
    return dynamic_cast<HCIDownloadPopup*>(loadingPopup.get());
}

bool HCSceneManager::HCScene::isSceneLoaded() const {
    // The stored pointer is only compared with the engine's live scenes and never dereferenced, so
    // it may be asked after the scene has been destroyed.
    if (!scene || !platform::Engine::Exists()) return false;
    for (platform::Scene* s : platform::Engine::Get().scenes())
        if (s == scene) return true;
    return false;
}

// ---- requests

void HCSceneManager::InitSceneManager() { HCLogUtility::Log("initializing scene manager..."); }

void HCSceneManager::OnDestroy() {
    if (HCLogSystem::IsCreateSingleton()) HCLogUtility::Log("shutdowning scene manager...");
}

void HCSceneManager::SetBundleFolders(std::string writable, std::string packaged) {
    writableFolder_ = std::move(writable);
    packagedFolder_ = std::move(packaged);
}

// Gives the address under which a scene is loaded and stored. For "room1" and the folder "/data/"
// it tries "/data/maps/room1.bundle_aos", first in the writable folder and then in the packaged
// one, so a writable copy wins. An empty result means neither has it.
std::string HCSceneManager::CheckAddressByPlatform(const std::string& address) const {
    if (address.starts_with("Assets")) return address;
    const std::string folders[] = {writableFolder_.value_or(platform::DataFolder::Current()),
                                   packagedFolder_.value_or(platform::Resources::root())};
    for (const std::string& folder : folders) {
        std::string path = WithoutSlash(folder) + "/maps/" + address + kBundleExtension;
        // A URL-like path cannot be tested on the file system, so it is returned untested, and a
        // missing bundle shows only when LoadBundle reads it.
        if (path.find("://") != std::string::npos) return path;
        // With an error code, is_regular_file reports trouble as false instead of throwing, and
        // the next folder is tried.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    HCLogUtility::LogError("Couldn't find bundle: {0}", address);
    return "";
}

HCSceneManager::SceneRecord HCSceneManager::LoadScene(const std::string& address, Completion onComplete,
                                                      bool showLoadingUI) {
    return Queue(address, LoadSceneMode::Single, std::move(onComplete), showLoadingUI);
}

HCSceneManager::SceneRecord HCSceneManager::AddScene(const std::string& address, Completion onComplete,
                                                     bool showLoadingUI) {
    return Queue(address, LoadSceneMode::Additive, std::move(onComplete), showLoadingUI);
}

HCSceneManager::SceneRecord HCSceneManager::Queue(const std::string& address, LoadSceneMode mode,
                                                  Completion onComplete, bool showLoadingUI) {
    const std::string resolved = CheckAddressByPlatform(address);
    // An empty address is still queued: LoadBundle then finds no bytes and ends in Fail, so the
    // loading display is taken down by the usual path.
    if (!resolved.empty())
        for (const SceneRecord& scene : loadedScenes) {
            // A scene that is already loaded is entered again at once instead of being loaded
            // twice. The asked mode plays no part here, so a Single request for it leaves the
            // other scenes in place. Requests still waiting in loadScenes are not compared.
            if (scene->targetSceneAddress != resolved) continue;
            if (HCIScene* s = scene->sceneInterface()) {
                s->OnUnloadScene();
                s->OnLoadScene();
            }
            if (onComplete) onComplete(scene);
            return scene;
        }
    auto request = std::make_shared<HCScene>();
    request->mode = mode;
    request->targetSceneAddress = resolved;
    request->onComplete = std::move(onComplete);
    request->showLoadingUI = showLoadingUI;
    loadScenes.push_back(request);
    // Raised when the request is queued, not when its load starts, so it also covers the wait
    // behind earlier requests. Arrive or Fail hides it again.
    if (showLoadingUI && onShowLoadingUI) onShowLoadingUI();
    return request;
}

void HCSceneManager::UnloadScene(const std::string& address, Completion onComplete) {
    for (const SceneRecord& scene : loadedScenes) {
        // Compared with the stored address, which for a bundle queued by LoadScene is the full
        // path and not the short name. Without a match nothing is queued and onComplete is not
        // called.
        if (scene->targetSceneAddress != address) continue;
        // The slot that held the load's callback now holds the one for the unload.
        scene->onComplete = std::move(onComplete);
        unloadScenes.push_back(scene);
        return;
    }
}

void HCSceneManager::DownloadBundlesAndLoadScene(const std::string& address,
                                                 const std::string& loadingPopupPath,
                                                 HCRegexDownloadRule rule) {
    auto request = std::make_shared<HCScene>();
    // Stored as given, without the bundle lookup that Queue makes. Whether the request passes
    // through the popup depends on loadingPopupPath: when it is empty, StepLoad goes straight to
    // loading.
    request->targetSceneAddress = address;
    request->loadingPopupPath = loadingPopupPath;
    request->targetRules.push_back(std::move(rule));
    loadScenes.push_back(request);
}

void HCSceneManager::LoadSceneMapBundle(const std::string& address, Completion onComplete, bool) {
    // The loading display is always asked for here, and never in AddSceneMapBundle, whatever the
    // last argument says.
    LoadScene(address, std::move(onComplete), true);
}

void HCSceneManager::AddSceneMapBundle(const std::string& address, Completion onComplete, bool) {
    AddScene(address, std::move(onComplete), false);
}

void HCSceneManager::GetAddressableAddress(const std::string& label,
                                           std::function<void(const std::string&)> onComplete) {
    StartRoutine(FindAddress(label, std::move(onComplete)));
}

// The parameters are taken by value because the routine outlives the call that started it. Only
// the first location counts; with none, the callback gets an empty string.
platform::Routine HCSceneManager::FindAddress(std::string label,
                                              std::function<void(const std::string&)> onComplete) {
    auto locations = platform::Addressables::LoadResourceLocationsAsync(label);
    co_await locations;
    std::vector<platform::ResourceLocationPtr> found = locations.Result();
    if (onComplete) onComplete(found.empty() || !found.front() ? std::string() : found.front()->primaryKey);
}

// ---- messages

void HCSceneManager::SetMessagingDeliverer(HCSceneController::eSceneControllerType senderType,
                                           HCSceneController::eSceneControllerType targetSceneType,
                                           HCSceneController::eMessagingDelivererType delivererType,
                                           std::string delivererData) {
    // Replaces a message that is still there, read or not.
    MessagingDeliverer =
        HCMessagingDeliverer{senderType, targetSceneType, delivererType, std::move(delivererData)};
}

const HCMessagingDeliverer* HCSceneManager::GetMessagingDeliverer() const {
    // Reading does not empty the slot. The pointer leads into the manager's own member, so a later
    // SetMessagingDeliverer changes what it shows.
    return MessagingDeliverer ? &*MessagingDeliverer : nullptr;
}

// ---- the frame step

void HCSceneManager::Update() {
    StepLoad();
    StepUnload();
}

// Only the head is looked at, so a request waits until Arrive or Fail has removed the ones before
// it. A head with a popup path passes through twice: first to show the popup, then, once the
// download has cleared the path, to start the load. In between neither branch applies and the
// frames pass.
void HCSceneManager::StepLoad() {
    if (loadScenes.empty()) return;
    SceneRecord head = loadScenes.front();
    if (!head->loadingPopupPath.empty() && !head->loading) {
        head->loading = true;
        HCUIPopup* popup = HCUIManager::Instance()->ShowPopupLegacy(head->loadingPopupPath);
        if (popup) head->loadingPopup = FindImplementation<HCIDownloadPopup>(*popup->gameObject());
        if (HCIDownloadPopup* download = head->downloadPopup()) {
            // A weak pointer keeps the popup's callback from holding the request alive; if the
            // request is gone by then, the callback does nothing.
            std::weak_ptr<HCScene> waiting = head;
            download->StartDownload(head->targetRules, [waiting] {
                if (SceneRecord request = waiting.lock()) request->loadingPopupPath.clear();
            });
        } else {
            HCLogUtility::LogError("ShowPopupLegacy Failed : " + head->loadingPopupPath);
            Fail(head);
        }
    } else if (head->loadingPopupPath.empty() && !head->loaded) {
        // Set when the load starts, not when it ends, so that the following frames do not start it
        // again.
        head->loaded = true;
        StartLoad(head);
    }
}

void HCSceneManager::StartLoad(const SceneRecord& request) {
    if (request->targetSceneAddress.starts_with("Assets"))
        StartRoutine(LoadAddressable(request));
    else
        StartRoutine(LoadBundle(request));
}

// A single-mode scene loads beside the others, which its arrival then unloads: the scenes that
// stop being current are told so while they still exist.
platform::Routine HCSceneManager::LoadAddressable(SceneRecord request) {
    auto load = platform::Addressables::LoadSceneAsync(request->targetSceneAddress, LoadSceneMode::Additive);
    co_await load;
    if (!load.Succeeded()) {
        HCLogUtility::LogError("LoadSceneAsync Failed : " + request->targetSceneAddress);
        Fail(request);
        co_return;
    }
    // Kept because Unload needs this handle to release the scene through Addressables.
    request->sceneInstance = load;
    Arrive(request, load.Result().scene);
}

// The bundle serves only to name the scene: its bytes are opened as a zip, the first scene entry
// is found, and the scene registered under that name is loaded. Unreadable bytes, a broken zip, a
// missing entry and an unregistered name all end in Fail.
platform::Routine HCSceneManager::LoadBundle(SceneRecord request) {
    const std::string path = request->targetSceneAddress;
    std::optional<platform::Bytes> bytes;
    platform::WebRequest read;
    std::shared_ptr<platform::AsyncLoad> load;
    std::string scenePath;
    if (path.find("://") != std::string::npos) {
        read = platform::WebRequest::Get(path);
        co_await read.Send();
        if (read.result() == platform::WebRequest::Result::Success)
            bytes = platform::Bytes(read.downloadText().begin(), read.downloadText().end());
    } else if (!path.empty()) {
        bytes = ReadFile(path);
    }
    if (!bytes) {
        HCLogUtility::LogError("LoadAssetBundle: ReadAllBytesAsync failed {0}", path);
        Fail(request);
        co_return;
    }
    HCLogUtility::Log("{0} => Size : {1}", path, bytes->size());
    auto bundle = platform::ZipReader::OpenBytes(std::move(*bytes), path, "");
    if (!bundle) {
        HCLogUtility::LogError("LoadAssetBundle: LoadFromMemoryAsync failed {0}", path);
        Fail(request);
        co_return;
    }
    for (const auto& entry : bundle.value()->entries())
        if (!entry.isDirectory && entry.name.ends_with(kSceneEntry)) {
            scenePath = entry.name;
            break;
        }
    bundle.value().reset();
    // An entry "maps/Room.scene" gives the name "Room".
    const std::string sceneName = std::filesystem::path(scenePath).stem().string();
    if (!scenePath.empty() && platform::SceneLoader::IsRegistered(sceneName))
        load = platform::SceneLoader::LoadAsync(sceneName, LoadSceneMode::Additive);
    // Waits take named predicates: the compiler this builds with destroys a lambda made inside a
    // co_await operand twice.
    std::function<bool()> built = [load] { return load && load->isDone; };
    if (load) co_await platform::WaitUntil(built);
    // A null load means there was no scene entry or its name is not registered. A finished load
    // can still have failed or hold no scene.
    if (!load || load->failed || !load->scene) {
        HCLogUtility::LogError("LoadAssetBundle: LoadSceneAsync failed");
        Fail(request);
    } else {
        request->targetScenePath = scenePath;
        Arrive(request, load->scene);
    }
    HCLogUtility::Log(path + " => Close");
}

void HCSceneManager::Arrive(const SceneRecord& request, platform::Scene* scene) {
    request->scene = scene;
    request->sceneComponent = FindSceneInterface(scene);
    // Taken off the queue before any callback runs, so the next request can start on a later
    // frame.
    std::erase(loadScenes, request);
    if (request->mode == LoadSceneMode::Single) {
        // The old records are moved out first, so loadedScenes no longer lists them while their
        // scenes are being told.
        auto previous = std::move(loadedScenes);
        loadedScenes.clear();
        for (const SceneRecord& old : previous)
            if (HCIScene* s = old->sceneInterface()) s->OnUnloadScene();
        platform::Engine& engine = platform::Engine::Get();
        // Goes through the engine's scenes rather than the old records, so scenes that were not
        // loaded by this manager are unloaded too. Only the new scene and the persistent one stay.
        for (platform::Scene* other : engine.scenes())
            if (other != scene && other != &engine.persistentScene()) platform::SceneLoader::Unload(other);
        engine.SetActiveScene(scene);
    }
    // The order matters to callers: the scene hears OnLoadScene first, then its record becomes
    // findable, then onComplete runs. Asking for the same address from OnLoadScene therefore
    // queues a second load, while asking from onComplete enters the loaded scene again.
    if (HCIScene* s = request->sceneInterface()) s->OnLoadScene();
    loadedScenes.push_back(request);
    if (request->onComplete) request->onComplete(request);
    if (request->showLoadingUI && onHideLoadingUI) onHideLoadingUI();
}

// onComplete is not called on failure, so the caller is not told. With the record gone, the next
// request becomes the head.
void HCSceneManager::Fail(const SceneRecord& request) {
    std::erase(loadScenes, request);
    // The loading display it raised comes down with it.
    if (request->showLoadingUI && onHideLoadingUI) onHideLoadingUI();
}

void HCSceneManager::StepUnload() {
    // One unload at a time: the head stays in the queue, marked as started, until its routine
    // removes it.
    if (unloadScenes.empty() || unloadScenes.front()->unloaded) return;
    unloadScenes.front()->unloaded = true;
    StartRoutine(Unload(unloadScenes.front()));
}

platform::Routine HCSceneManager::Unload(SceneRecord request) {
    platform::AsyncOperationHandle<bool> unload;
    // Removed before the unload begins, so a new request for this address loads the scene afresh
    // instead of entering one that is going away.
    std::erase(loadedScenes, request);
    // False when a Single load has already removed the scene; the record then skips the unloading
    // and goes on to its callback.
    if (request->isSceneLoaded()) {
        // Told while its scene still exists.
        if (HCIScene* s = request->sceneInterface()) s->OnUnloadScene();
        if (request->targetSceneAddress.starts_with("Assets"))
            unload = platform::Addressables::UnloadSceneAsync(request->sceneInstance);
        else
            platform::SceneLoader::Unload(request->scene);
    }
    // The handle is valid only for the "Assets" case; a bundle scene skips both tests and is
    // watched by the wait below.
    if (unload.IsValid()) co_await unload;
    if (unload.IsValid() && !unload.Succeeded()) {
        HCLogUtility::LogError("UnloadSceneAsync {0} Failed", request->targetSceneAddress);
        std::erase(unloadScenes, request);
        co_return;
    }
    std::function<bool()> gone = [request] { return !request->isSceneLoaded(); };
    // The callback must not run while the engine still lists the scene, so the record stays at the
    // head of the queue until the scene has gone.
    co_await platform::WaitUntil(gone);
    std::erase(unloadScenes, request);
    if (request->onComplete) request->onComplete(request);
}

}  // namespace HALCY::Common
