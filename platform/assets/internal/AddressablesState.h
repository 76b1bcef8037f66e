#pragma once
// Internal to platform/assets: what Addressables keeps between calls, and the download of bundles.
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Addressables.h"
#include "platform/assets/internal/BundleCache.h"
#include "platform/core/Ref.h"

namespace platform::detail {

struct LoadedCatalog {
    std::string source;  // file or address
    bool remote = false;
    std::string hash;  // remote: the hash file it matched
    ContentCatalog catalog;
};

struct AddressablesState {
    std::optional<Addressables::Settings> configured;
    std::optional<Addressables::Settings> deployment;  // read once
    Addressables::Settings settings;                   // of the last initialization
    bool initialized = false;
    BundleCache cache;
    std::vector<LoadedCatalog> catalogs;  // remote, then local
    std::vector<Ref<SceneObject>> instances;
};

AddressablesState& State();
void EnsureInitialized();
// Every location of the key in the loaded catalogs, in their order.
std::vector<ResourceLocationPtr> LocateAll(const std::string& key);
// The remote bundles the keys depend on that are not cached yet, each once.
std::vector<ResourceLocationPtr> MissingBundles(const std::vector<std::string>& keys);
std::vector<ResourceLocationPtr> MissingBundles(const std::vector<ResourceLocationPtr>& bundles);
// Downloads the bundles into the cache, a few at a time; succeeds once all are there.
OperationPtr DownloadBundles(std::vector<ResourceLocationPtr> bundles);

}  // namespace platform::detail
