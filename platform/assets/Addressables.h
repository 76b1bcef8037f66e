#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AsyncOperationHandle.h"
#include "platform/assets/ContentCatalog.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/SceneLoader.h"
#include "platform/crypto/Bytes.h"

namespace platform {

class Scene;
class SceneObject;
class Texture;
class AudioClip;

struct SceneInstance {
    Scene* scene = nullptr;
};

// What a load by address yields, by the result type asked for.
template <class T>
struct AddressableType;
template <>
struct AddressableType<SceneObject*> {  // the template; copies come from InstantiateAsync
    static constexpr const char* name = ResourceType::Template;
};
template <>
struct AddressableType<std::shared_ptr<const TextAsset>> {
    static constexpr const char* name = ResourceType::TextAsset;
};
template <>
struct AddressableType<std::shared_ptr<const Bytes>> {  // any data entry, raw
    static constexpr const char* name = ResourceType::Bytes;
};
template <>
struct AddressableType<std::shared_ptr<const Texture>> {
    static constexpr const char* name = ResourceType::Texture2D;
};

template <>
struct AddressableType<std::shared_ptr<const AudioClip>> {
    static constexpr const char* name = ResourceType::AudioClip;
};

// Content by address. Catalogs map addresses and labels to locations; data lives in bundles (zip
// archives of images, tables and texts; never code) beside a local catalog or on a content server,
// or, for entries without bundles, under the assets folder. The game's built-in content is the
// local catalog "content/catalog.json" of the assets folder, so loading by address works offline.
//
// Remote catalogs are addresses of a catalog file next to its hash file (".json" -> ".hash", the
// SHA-256 of the catalog in hex). Remote bundles are downloaded into the cache folder, checked
// against the catalog's size and hash, and only then kept; nothing from a catalog or a server
// names a path there. Main thread only.
class Addressables {
public:
    struct Settings {
        std::string cacheFolder;                  // default: "content/" in the user data folder
        std::vector<std::string> localCatalogs;   // catalog files; default: the built-in one if present
        std::vector<std::string> remoteCatalogs;  // https addresses (http on loopback) of catalogs
        std::string caFile;                       // trust these certificates instead of the system's
        int maxParallelDownloads = 4;
    };

    // The deployment settings: "config/content.json" of the assets folder ({"remoteCatalogs":
    // [...]}), its list replaced by $JELLYBOX_CONTENT_CATALOGS (addresses separated by spaces or
    // commas) when that is set; addresses that are not https (or http on loopback) are dropped
    // with a logged error.
    static Settings DeploymentSettings();
    // Settings for the next InitializeAsync; forgets the loaded catalogs. Without a call the
    // deployment settings are used, read once.
    static void Configure(Settings settings);
    // Forgets the deployment settings read so far and the loaded catalogs (not what Configure set).
    static void ClearCachedSettings();

    // Loads the local catalogs and the cached copies of the remote ones, and removes what an
    // interrupted download left. Done at once; again only after Configure or ClearCachedSettings.
    // Every other call initializes first when needed.
    static AsyncOperationHandle<bool> InitializeAsync();
    static bool initialized();
    static std::string cacheFolder();

    // The loaded catalogs: remote ones (updated content wins), then local ones.
    static std::vector<const ContentCatalog*> ResourceLocators();
    // The locations of a key in every catalog, in that order.
    static AsyncOperationHandle<std::vector<ResourceLocationPtr>> LoadResourceLocationsAsync(
        const std::string& key);

    // Loads what `address` names as T (see AddressableType), downloading missing bundles first.
    template <class T>
    static AsyncOperationHandle<T> LoadAssetAsync(const std::string& address) {
        return AsyncOperationHandle<T>(LoadAsset(address, AddressableType<T>::name));
    }
    // A copy of the template at `address` under `parent` (the active scene's root when null).
    static AsyncOperationHandle<SceneObject*> InstantiateAsync(const std::string& address,
                                                               SceneObject* parent = nullptr);
    // Destroys a copy made by InstantiateAsync; false (and nothing done) for any other object.
    static bool ReleaseInstance(SceneObject* instance);

    // The addresses of the remote catalogs whose hash file differs from the loaded copy's.
    static AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates();
    // Downloads these remote catalogs (all of them when empty), checks each against its hash
    // file, keeps it in the cache and loads it; a catalog that fails leaves the loaded one as it
    // was. The result lists the catalogs updated.
    static AsyncOperationHandle<std::vector<std::string>> UpdateCatalogs(std::vector<std::string> catalogs);

    // Bytes still to download for the bundles the keys depend on, counting each bundle once.
    static AsyncOperationHandle<int64_t> GetDownloadSizeAsync(const std::vector<std::string>& keys);
    // Downloads the union of the bundles the keys depend on; GetDownloadStatus shows progress.
    static AsyncOperationHandle<bool> DownloadDependenciesAsync(const std::vector<std::string>& keys);

    // Loads the scene at `address` (a registered scene) once its bundles are there.
    static AsyncOperationHandle<SceneInstance> LoadSceneAsync(const std::string& address,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationHandle<bool> UnloadSceneAsync(const AsyncOperationHandle<SceneInstance>& scene);

private:
    static detail::OperationPtr LoadAsset(const std::string& address, const char* type);
};

}  // namespace platform
