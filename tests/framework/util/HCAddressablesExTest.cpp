/*
 * Loads assets by address from the built-in catalog, directly, through a callback, and through the
 * hooks by which the UI and the localization reach the same loader. The fixture configures the
 * catalogs and registers the popup templates before a test asks for them. Because the hooks are
 * process-wide, its destructor takes them out again.
 */
#include "framework/util/HCAddressablesEx.h"

#include <gtest/gtest.h>

#include "framework/localization/HCLocalizationManager.h"
#include "framework/log/HCConfigSystem.h"
#include "framework/ui/HCCommonPopupTemplates.h"
#include "framework/ui/HCUIHooks.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using platform::SceneObject;

namespace {

const char* const kPopup = "Assets/ArtAssets/UI/Prefab/Common/Common_Popup";

class AddressablesEx : public ::testing::Test {
protected:
    AddressablesEx() {
        // Starts from the deployment settings and moves only the cache folder, so each test begins
        // with an empty cache of its own.
        auto settings = platform::Addressables::DeploymentSettings();  // the built-in catalog
        settings.cacheFolder = (temp / "cache").string();
        platform::Addressables::Configure(settings);
        HCCommonPopupTemplates::Register();
        // At this level the failure lines that the tests search for are written.
        EXPECT_TRUE(HCConfigSystem::Instance()->logLevel.Set("2", false));
    }
    ~AddressablesEx() override {
        // The hooks set by ConnectFrameworkHooks would otherwise stay connected for later tests
        // after this harness is gone.
        HCUIHooks::SetAddressLoader({});
        HCUIHooks::SetInstanceReleaser({});
        HCLocalizationManager::SetAddressableTextLoader(nullptr);
    }

    testing_support::Harness h;
    testing_support::TempFolder temp;
    testing_support::LogCapture log;
};

TEST_F(AddressablesEx, CopiesTemplatesByAddressAtOnceOrThroughACallback) {
    SceneObject* copy = HCAddressablesEx::LoadAddressableAsset(kPopup);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->scene(), &h.scene());

    SceneObject* later = nullptr;
    // A second load must produce a separate object, so that changing one copy leaves the other as
    // it was.
    HCAddressablesEx::LoadAddressableAsset(kPopup, [&](SceneObject* o) { later = o; });
    ASSERT_NE(later, nullptr);  // built-in content: no frame needed
    EXPECT_NE(later, copy);

    bool called = false;
    // A failed load does not run the callback at all, not even with null, so a caller that waits
    // for it learns of the failure only from the log.
    HCAddressablesEx::LoadAddressableAsset("Assets/Nowhere", [&](SceneObject*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Mentions("Assets/Nowhere LoadAssetAsync failed"));
    // The form that returns its result reports failure as null, with a log text of its own.
    EXPECT_EQ(
        HCAddressablesEx::LoadAddressableAsset<std::shared_ptr<const platform::TextAsset>>("json/Nowhere"),
        nullptr);
    EXPECT_TRUE(log.Mentions("json/Nowhere LoadAddressableAsset failed"));
    EXPECT_TRUE(HCAddressablesEx::GetAllAssetBundles().empty());  // the built-in content has no bundles
}

TEST_F(AddressablesEx, TheFrameworkHooksLoadThroughTheCatalogs) {
    HCAddressablesEx::ConnectFrameworkHooks();
    // Both sides must be the same pointer: the hook hands out the shared template itself, whereas
    // LoadAddressableAsset makes a copy in the scene.
    EXPECT_EQ(HCUIHooks::LoadAddress(kPopup), platform::Resources::LoadTemplate(kPopup));
    EXPECT_EQ(HCUIHooks::LoadAddress("Assets/Nowhere"), nullptr);

    HCLocalizationManager& texts = *HCLocalizationManager::Instance();
    texts.SetLanguage("en");
    // Works only after ConnectFrameworkHooks, which supplies the loader that turns this address
    // into text.
    texts.LoadStringAssetByAddressable("json/LocalizationText");
    EXPECT_EQ(texts.GetString(1), "Classic");
}

}  // namespace
