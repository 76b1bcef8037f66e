#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/log/HCLogUtility.h"
#include "platform/assets/Addressables.h"

namespace platform {
class SceneObject;
}

namespace HALCY::Common {

// Loading by address for the framework's managers (popups, dialogs, texts).
class HCAddressablesEx {
public:
    // A copy of the template at the address, waiting for the load; null when there is none.
    static platform::SceneObject* LoadAddressableAsset(const std::string& address);
    // The same without waiting: `callback` gets the copy later, or is not called (the failure is
    // logged).
    static void LoadAddressableAsset(const std::string& address,
                                     std::function<void(platform::SceneObject*)> callback);
    // The asset at the address as T (see platform::AddressableType), waiting; none (logged) when it
    // cannot be loaded.
    template <class T>
    static T LoadAddressableAsset(const std::string& address) {
        auto handle = platform::Addressables::LoadAssetAsync<T>(address);
        handle.WaitForCompletion();
        if (handle.Succeeded()) return handle.Result();
        HCLogUtility::LogError("{0} LoadAddressableAsset failed", address);
        return T{};
    }
    // Every bundle location of every catalog, in catalog and key order.
    static std::vector<platform::ResourceLocationPtr> GetAllAssetBundles();
    static void ClearCache() {}

    // Points the framework's hooks for content by address (the popup stack's templates and
    // copies, the localization's tables) at this loader.
    static void ConnectFrameworkHooks();
};

}  // namespace HALCY::Common
