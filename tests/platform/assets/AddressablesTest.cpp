/*
 * Loads texts, textures, templates and scenes by address or label from local content, and checks
 * the reasons given for failures. SetUp writes one bundle and a catalog into a temp folder, then
 * configures Addressables to read that catalog, so the files must be complete before Configure.
 * Asset loads here are finished when the call returns, and their handles are read at once; scene
 * loads need frames from a harness. Templates and scenes are also registered in code under the ids
 * that the catalog gives them.
 */
#include "platform/assets/Addressables.h"

#include <gtest/gtest.h>

#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using testing_support::ReadFile;

namespace {

class AddressablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bundle holds a real image and a text under a .png name, so Broken fails on decoding.
        // Gone fails earlier, because it names a file the bundle lacks.
        content.AddBundle("data",
                          {{"texts/hello.txt", "hello from a bundle"},
                           {"img/button.png", ReadFile(Resources::root() + "/sprites/ui/btn_gray.png")},
                           {"img/broken.png", "not an image"}});
        content.AddEntry("Hello", ResourceType::TextAsset, "texts/hello.txt", {"data"}, {"greetings"});
        content.AddEntry("Button", ResourceType::Texture2D, "img/button.png", {"data"}, {"greetings"});
        content.AddEntry("Broken", ResourceType::Texture2D, "img/broken.png", {"data"});
        content.AddEntry("Gone", ResourceType::TextAsset, "texts/gone.txt", {"data"});
        // Thing and Scenes/Extra point to ids rather than files: the tests register a template and
        // a scene builder under exactly these names.
        content.AddEntry("Thing", ResourceType::Template, "Tests/AddressableThing", {});
        content.AddEntry("Scenes/Extra", ResourceType::Scene, "AddressableExtra", {"data"});
        content.WriteCatalog();
        Addressables::Settings s = Addressables::DeploymentSettings();
        // The cache goes into the temp folder, so a run neither finds nor leaves bundles
        // elsewhere. The test catalog is appended, keeping any already in the settings.
        s.cacheFolder = (temp / "cache").string();
        s.localCatalogs.push_back((temp / "content" / "catalog.json").string());
        Addressables::Configure(s);
    }

    testing_support::TempFolder temp;
    // Uses the temp folder's path, so it must be declared after it.
    testing_support::ContentFolder content{temp / "content"};
};

TEST_F(AddressablesTest, BuiltInContentLoadsByAddressAtOnceAndOffline) {
    auto table = Addressables::LoadAssetAsync<std::shared_ptr<const TextAsset>>("json/LocalizationText");
    ASSERT_TRUE(table.IsDone());  // no frame, no network
    ASSERT_TRUE(table.Succeeded()) << table.error();
    EXPECT_EQ(table.Result()->text, ReadFile(Resources::root() + "/json/LocalizationText.json"));

    auto strings = Addressables::LoadResourceLocationsAsync("strings").Result();
    ASSERT_EQ(strings.size(), 1u);
    // A label lookup returns locations whose primaryKey is the address, not the label.
    EXPECT_EQ(strings[0]->primaryKey, "json/LocalizationText");
}

TEST_F(AddressablesTest, DataComesOutOfLocalBundlesByTypeAndFailuresSayWhy) {
    auto hello = Addressables::LoadAssetAsync<std::shared_ptr<const TextAsset>>("Hello");
    ASSERT_TRUE(hello.Succeeded()) << hello.error();
    EXPECT_EQ(hello.Result()->text, "hello from a bundle");
    // The requested type decides the form: the same address gives a text above and raw bytes here,
    // 19 for "hello from a bundle".
    auto raw = Addressables::LoadAssetAsync<std::shared_ptr<const Bytes>>("Hello");
    ASSERT_TRUE(raw.Succeeded()) << raw.error();
    EXPECT_EQ(raw.Result()->size(), 19u);

    auto button = Addressables::LoadAssetAsync<std::shared_ptr<const Texture>>("Button");
    ASSERT_TRUE(button.Succeeded()) << button.error();
    EXPECT_GT(button.Result()->width(), 0);

    using TextureHandle = AsyncOperationHandle<std::shared_ptr<const Texture>>;
    // The loads run while the table is being filled. Gone is loaded as a text and its handle
    // converted, so that one handle type fits all three rows.
    const struct {
        const char* what;
        TextureHandle handle;
        const char* because;
    } failures[] = {
        {"not an image", Addressables::LoadAssetAsync<std::shared_ptr<const Texture>>("Broken"),
         "not an image"},
        {"no such entry",
         TextureHandle(Addressables::LoadAssetAsync<std::shared_ptr<const TextAsset>>("Gone")),
         "no entry texts/gone.txt"},
        {"no such address", Addressables::LoadAssetAsync<std::shared_ptr<const Texture>>("Nowhere"),
         "no Texture2D"},
    };
    for (auto& f : failures) {
        ASSERT_TRUE(f.handle.IsDone()) << f.what;
        EXPECT_EQ(f.handle.Status(), AsyncOperationStatus::Failed) << f.what;
        EXPECT_NE(f.handle.error().find(f.because), std::string::npos) << f.what << ": " << f.handle.error();
        // A failed handle still answers Result(), with null.
        EXPECT_EQ(f.handle.Result(), nullptr) << f.what;
    }
    // A text is not a template, whatever its address.
    EXPECT_EQ(Addressables::LoadAssetAsync<SceneObject*>("Hello").Status(), AsyncOperationStatus::Failed);

    auto labelled = Addressables::LoadResourceLocationsAsync("greetings").Result();
    // Locations under a label come in the order of the catalog entries: Hello, then Button.
    ASSERT_EQ(labelled.size(), 2u);
    EXPECT_EQ(labelled[1]->primaryKey, "Button");
}

TEST_F(AddressablesTest, TemplatesInstantiateAndOnlyTheirCopiesAreReleased) {
    testing_support::Harness h;
    // The name must equal the id of the Thing entry, and it has to be registered before the first
    // instantiation.
    Resources::RegisterTemplate("Tests/AddressableThing",
                                [] { return SceneObject::CreateTemplate("Thing"); });
    SceneObject* parent = h.scene().CreateObject("parent");

    auto copy = Addressables::InstantiateAsync("Thing", parent);
    ASSERT_TRUE(copy.Succeeded()) << copy.error();
    SceneObject* made = copy.Result();
    EXPECT_EQ(made->parent(), parent);
    EXPECT_NE(made,
              Addressables::LoadAssetAsync<SceneObject*>("Thing").Result());  // a copy, not the template

    // ReleaseInstance answers false for an object that Addressables did not instantiate, and the
    // parent stays usable below.
    EXPECT_FALSE(Addressables::ReleaseInstance(parent));  // not made by address
    EXPECT_TRUE(Addressables::ReleaseInstance(made));
    // The copy is looked for only after a frame has run, as destruction may wait for the frame to
    // end.
    h.Step();
    EXPECT_EQ(parent->Find("Thing"), nullptr);
    EXPECT_EQ(Addressables::InstantiateAsync("Missing").Status(), AsyncOperationStatus::Failed);
}

TEST_F(AddressablesTest, ScenesLoadAndUnloadByAddress) {
    testing_support::Harness h;
    SceneLoader::Register("AddressableExtra", [](Scene& s) { s.CreateObject("extraRoot"); });
    // Additive keeps the harness's own scene loaded beside the new one.
    auto scene = Addressables::LoadSceneAsync("Scenes/Extra", LoadSceneMode::Additive);
    // Gives the load up to five frames, so a load that never ends fails the test instead of
    // hanging it.
    for (int i = 0; i < 5 && !scene.IsDone(); ++i) h.Step();
    ASSERT_TRUE(scene.Succeeded()) << scene.error();
    ASSERT_NE(scene.Result().scene, nullptr);
    EXPECT_NE(scene.Result().scene->Find("extraRoot"), nullptr);

    // Unloading takes the handle returned by the load, not the address.
    EXPECT_TRUE(Addressables::UnloadSceneAsync(scene).Succeeded());
    h.Step();
    EXPECT_EQ(SceneLoader::GetSceneByName("AddressableExtra"), nullptr);
    // Hello exists but is a text, so the address alone is not enough to load it as a scene.
    EXPECT_EQ(Addressables::LoadSceneAsync("Hello").Status(), AsyncOperationStatus::Failed);
}

}  // namespace
