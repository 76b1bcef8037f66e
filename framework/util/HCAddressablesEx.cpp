/*
 * Connects the framework to content by address, either blocking until a load ends or calling back
 * later. Scene objects are loaded as a prototype first and then instantiated, while the typed
 * template in the header returns the asset itself. ConnectFrameworkHooks installs these loaders in
 * the popup and localization code, which then needs no direct use of the content system.
 */
#include "framework/util/HCAddressablesEx.h"

#include "framework/localization/HCLocalizationManager.h"
#include "framework/ui/HCUIHooks.h"
#include "platform/core/SceneObject.h"

namespace HALCY::Common {

using platform::Addressables;
using platform::SceneObject;

SceneObject* HCAddressablesEx::LoadAddressableAsset(const std::string& address) {
    auto proto = Addressables::LoadAssetAsync<SceneObject*>(address);
    proto.WaitForCompletion();
    auto copy = Addressables::InstantiateAsync(address);
    copy.WaitForCompletion();
    // Held until the copy exists, so the asset is not unloaded between the two steps.
    proto.Release();
    return copy.Result();
}

void HCAddressablesEx::LoadAddressableAsset(const std::string& address,
                                            std::function<void(SceneObject*)> callback) {
    // The address and the callback are captured by copy, because both steps can finish after this
    // function has returned.
    Addressables::LoadAssetAsync<SceneObject*>(address).Completed([address, callback](auto proto) {
        if (!proto.Succeeded()) {
            HCLogUtility::LogError("{0} LoadAssetAsync failed", address);
            return;
        }
        proto.Release();
        Addressables::InstantiateAsync(address).Completed([address, callback](const auto& copy) {
            if (copy.Succeeded())
                callback(copy.Result());
            else
                HCLogUtility::LogError("{0} InstantiateAsync failed", address);
        });
    });
}

// Duplicates are kept: a bundle found under two keys is listed twice.
std::vector<platform::ResourceLocationPtr> HCAddressablesEx::GetAllAssetBundles() {
    std::vector<platform::ResourceLocationPtr> out, found;
    for (const platform::ContentCatalog* catalog : Addressables::ResourceLocators()) {
        for (const std::string& key : catalog->keys()) {
            if (!catalog->Locate(key, found)) continue;
            for (auto& loc : found)
                if (loc->isBundle()) out.push_back(loc);
        }
    }
    return out;
}

void HCAddressablesEx::ConnectFrameworkHooks() {
    HCUIHooks::SetAddressLoader([](const std::string& address) -> SceneObject* {
        auto proto = Addressables::LoadAssetAsync<SceneObject*>(address);
        proto.WaitForCompletion();
        // Hands out the loaded prototype, not a copy as LoadAddressableAsset does.
        if (proto.Succeeded()) return proto.Result();
        HCLogUtility::LogError("{0} LoadAssetAsync failed", address);
        return nullptr;
    });
    HCUIHooks::SetInstanceReleaser([](SceneObject* instance) { Addressables::ReleaseInstance(instance); });
    HCLocalizationManager::SetAddressableTextLoader(
        [](const std::string& address) -> std::optional<std::string> {
            // The explicit type picks the template overload, which logs a failed load; here the
            // null result only has to become nullopt.
            auto text = LoadAddressableAsset<std::shared_ptr<const platform::TextAsset>>(address);
            if (!text) return std::nullopt;
            return text->text;
        });
}

}  // namespace HALCY::Common
