/*
 * Runs the scene manager's load, add and unload requests over a temporary catalog and temporary
 * bundle folders, and checks the order in which things happen. Each registered scene builds a
 * controller and a Probe; the probes, the completion callbacks and the loading display hooks all
 * write to one static event list, which the tests compare as a whole. Loads wait in the manager's
 * queue and advance as frames run, so a test makes its requests, calls Settle and then reads the
 * events. The catalog, the scene builders and the bundle folders have to be set before the first
 * request.
 */
#include "framework/scene/HCSceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "framework/ui/HCUIPopup.h"
#include "platform/core/Resources.h"
#include "platform/zip/ZipWriter.h"
#include "tests/framework/ui/PopupStackFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using platform::Engine;
using platform::Scene;
using Type = HCSceneController::eSceneControllerType;

namespace {

// Static because the probes are built inside scenes and hold no link to the test object. The list
// outlives a test, so the fixture's constructor clears it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// A scene's controller: notes what it is told, whether its scene is current then, and the message
// waiting for it.
class Probe : public platform::Behaviour, public HCIScene {
    JB_COMPONENT(Probe)
public:
    // Set by Register right after the component is added; it starts each event this probe writes.
    std::string label;
    void OnLoadScene() override {
        Events().push_back(label + ":load");
        // Written only if the scene is already the active one when it is told to load. A scene
        // that was added beside another writes just ":load".
        if (Engine::Get().activeScene() == owner().scene()) Events().push_back(label + ":current");
        // No deliverer means no message is set. One meant for another scene type is passed over,
        // so the event appears only in the scene it targets.
        if (const HCMessagingDeliverer* m = HCSceneManager::Instance()->GetMessagingDeliverer())
            if (m->TargetSceneType == owner().GetComponent<HCSceneController>()->SceneControllerType())
                Events().push_back(label + ":message " + m->MessageDelivererData);
    }
    void OnUnloadScene() override { Events().push_back(label + ":unload"); }
};

// A download popup that finishes when the test says so.
class DownloadPopup : public platform::Behaviour, public HCIDownloadPopup {
    JB_COMPONENT(DownloadPopup)
public:
    // Static because the popup is built from a template and the test holds no pointer to it. It is
    // empty until StartDownload runs, which lets a test check that the download has begun.
    static inline std::function<void()> finish;
    static inline std::vector<std::string> rules;
    void StartDownload(const std::vector<HCRegexDownloadRule>& r, std::function<void()> onComplete) override {
        for (auto& rule : r) rules.push_back(rule.expression);
        // The callback is kept rather than called, so the scene request stays held until the test
        // calls finish.
        finish = std::move(onComplete);
    }
};

class SceneRequests : public testing_support::PopupStackFixture {
protected:
    SceneRequests() {
        Events().clear();
        // First, Second and Extra have builders registered below. Broken is in the catalog, but
        // nothing is registered under its id, so its address is known and its load still fails.
        // Only First carries a label.
        testing_support::WriteFile(temp / "catalog.json", R"({"name": "scenes", "entries": [
            {"address": "Assets/Scenes/First", "type": "Scene", "id": "First", "labels": ["start"]},
            {"address": "Assets/Scenes/Second", "type": "Scene", "id": "Second"},
            {"address": "Assets/Scenes/Extra", "type": "Scene", "id": "Extra"},
            {"address": "Assets/Scenes/Broken", "type": "Scene", "id": "NotRegistered"}]})");
        platform::Addressables::Settings settings;
        settings.localCatalogs = {(temp / "catalog.json").string()};
        settings.cacheFolder = (temp / "cache").string();
        platform::Addressables::Configure(settings);
        // The names match the catalog ids, which is how an address leads to its builder. A bundle
        // entry such as Assets/Maps/Extra.scene ends up at the builder named Extra as well.
        Register("First", Type::MainLobby);
        Register("Second", Type::MainScene);
        Register("Extra", Type::Collection);
        manager().SetBundleFolders((temp / "data").string(), (temp / "packaged").string());
        // The loading display is reduced to two events, so its place among the loads can be
        // compared.
        manager().onShowLoadingUI = [] { Events().push_back("show"); };
        manager().onHideLoadingUI = [] { Events().push_back("hide"); };
        // Lines logged during setup are dropped, so a test finds only what it caused itself.
        log.Clear();
    }
    // The callback is static and would otherwise outlive the test whose request it belongs to.
    ~SceneRequests() override { DownloadPopup::finish = nullptr; }

    static void Register(const std::string& name, Type type) {
        // The builder is kept and runs at each load, so it holds its own copies of the name and
        // type.
        platform::SceneLoader::Register(name, [name, type](Scene& s) {
            platform::SceneObject* root = s.CreateObject("Controller");
            root->AddComponent<HCSceneController>()->SetSceneControllerType(type);
            root->AddComponent<Probe>()->label = name;
        });
    }
    HCSceneManager& manager() { return *HCSceneManager::Instance(); }
    // A failed request leaves no ":done" event, and the tests rely on that absence to recognise a
    // failure.
    HCSceneManager::Completion Done(const std::string& label) {
        return [label](const HCSceneManager::SceneRecord&) { Events().push_back(label + ":done"); };
    }
    // Steps until no request waits, for at most two seconds of real time (a bundle may come from
    // a server).
    void Settle() {
        // If the rounds run out, the two checks after the loop fail, so a stuck queue is reported
        // instead of hanging the test.
        for (int i = 0; i < 400 && (!manager().loadScenes.empty() || !manager().unloadScenes.empty()); ++i) {
            size_t started = 0;
            // Looked at before each frame: of the requests still queued, at most one may have its
            // load under way.
            for (auto& r : manager().loadScenes) started += r->loaded ? 1 : 0;
            EXPECT_LE(started, 1u) << "one load at a time";
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(manager().loadScenes.empty());
        EXPECT_TRUE(manager().unloadScenes.empty());
    }
    // Asks the scene loader and not the manager's loadedScenes, so the two can be checked against
    // each other.
    static bool Loaded(const std::string& name) {
        return platform::SceneLoader::GetSceneByName(name) != nullptr;
    }
    // A bundle is a zip archive here. The entry names decide which scene it holds; the bytes are
    // the same for every entry.
    void WriteBundle(const std::filesystem::path& file, const std::vector<std::string>& entries) {
        std::filesystem::create_directories(file.parent_path());
        auto zip = platform::ZipWriter::Create(file.string());
        ASSERT_TRUE(zip) << zip.error();
        for (auto& e : entries) ASSERT_TRUE(zip.value()->AddBytes(e, "scene data"));
        // A zip archive gets its directory at the end, so it cannot be read before it is closed.
        ASSERT_TRUE(zip.value()->Close());
    }

    testing_support::TempFolder temp;
};

TEST_F(SceneRequests, TwoRequestsInOneFrameRunOneAfterTheOther) {
    manager().LoadScene("Assets/Scenes/First", Done("First"), true);
    manager().LoadScene("Assets/Scenes/Second", Done("Second"), true);
    // Both displays are asked for at once, before any frame runs. Each request later hides its own
    // after its completion.
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "show"}));
    Settle();
    // First is taken through its whole cycle before Second starts, and it hears of its unload just
    // before Second is told to load.
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "show", "First:load", "First:current", "First:done",
                                                  "hide", "First:unload", "Second:load", "Second:current",
                                                  "Second:done", "hide"}));
    h.Step();
    EXPECT_FALSE(Loaded("First")) << "a single-mode load replaces the scenes before it";
    EXPECT_TRUE(Loaded("Second"));
    ASSERT_EQ(manager().loadedScenes.size(), 1u);
    EXPECT_EQ(manager().loadedScenes[0]->targetSceneAddress, "Assets/Scenes/Second");
    EXPECT_EQ(manager().SceneController->SceneControllerType(), Type::MainScene);
}

TEST_F(SceneRequests, AMessageArrivesOnceItsSceneIsCurrent) {
    manager().LoadScene("Assets/Scenes/First");
    Settle();
    // Only one message is held: the second call replaces "first", so "welcome" is what arrives.
    // The target type MainScene is the one registered for Second.
    manager().SetMessagingDeliverer(Type::MainLobby, Type::MainScene,
                                    HCSceneController::eMessagingDelivererType::ShowPopup, "first");
    manager().SetMessagingDeliverer(Type::MainLobby, Type::MainScene,
                                    HCSceneController::eMessagingDelivererType::ShowPopup, "welcome");
    Events().clear();
    manager().LoadScene("Assets/Scenes/Second");
    Settle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"First:unload", "Second:load", "Second:current",
                                                  "Second:message welcome"}));
    // Delivery does not use the message up; it stays until it is reset.
    EXPECT_EQ(manager().GetMessagingDeliverer()->MssageDelivererType,
              HCSceneController::eMessagingDelivererType::ShowPopup);
    manager().ResetMessagingDeliverer();
    EXPECT_EQ(manager().GetMessagingDeliverer(), nullptr);
}

TEST_F(SceneRequests, AFailedRequestLeavesTheQueueAndTheNextGoesOn) {
    // Three failures in a row: an address without a builder, an address the catalog lacks, and a
    // bundle name found in neither folder.
    manager().LoadScene("Assets/Scenes/Broken", Done("Broken"), true);
    manager().LoadScene("Assets/Nowhere", Done("Nowhere"));
    auto missing = manager().LoadScene("missing_bundle", Done("missing"));
    // A name without the Assets/ prefix is looked up as a bundle file. When none is found, the
    // caller still gets a record, with an empty address.
    EXPECT_EQ(missing->targetSceneAddress, "");
    EXPECT_TRUE(log.Has("Couldn't find bundle: missing_bundle"));
    manager().LoadScene("Assets/Scenes/First", Done("First"));
    Settle();
    // Only Broken asked for the loading display, so there is one show and one hide.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"show", "hide", "First:load", "First:current", "First:done"}))
        << "no completion for a failure; its loading display comes down";
    EXPECT_TRUE(log.Has("LoadSceneAsync Failed : Assets/Scenes/Broken"));
    EXPECT_TRUE(log.Has("LoadSceneAsync Failed : Assets/Nowhere"));
    EXPECT_TRUE(log.Has("LoadAssetBundle: ReadAllBytesAsync failed "));
    EXPECT_TRUE(Loaded("First"));
}

TEST_F(SceneRequests, AddingEnteringAgainAndUnloading) {
    manager().LoadScene("Assets/Scenes/First");
    manager().AddScene("Assets/Scenes/Extra");
    Settle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"First:load", "First:current", "Extra:load"}))
        << "an additive arrival tells only the new scene";
    Events().clear();
    // Entering a scene that is already loaded finishes inside the call: the events are compared
    // before any frame runs, and the existing record is returned.
    auto again = manager().LoadScene("Assets/Scenes/First", Done("First"));
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"First:unload", "First:load", "First:current", "First:done"}));
    EXPECT_TRUE(manager().loadScenes.empty()) << "nothing is loaded again";
    EXPECT_EQ(again, manager().loadedScenes[0]);

    Events().clear();
    // An address that is not loaded queues nothing and gets no completion, so no "Nowhere:done"
    // appears in the events below.
    manager().UnloadScene("Assets/Scenes/Nowhere", Done("Nowhere"));
    EXPECT_TRUE(manager().unloadScenes.empty());
    bool goneWhenDone = false;
    manager().UnloadScene("Assets/Scenes/Extra", [&](const HCSceneManager::SceneRecord&) {
        // Read inside the completion, because a check after Settle could not tell which came
        // first.
        goneWhenDone = !Loaded("Extra");
        Events().push_back("Extra:done");
    });
    Settle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Extra:unload", "Extra:done"}));
    EXPECT_TRUE(goneWhenDone) << "completion comes once the scene is gone";
    EXPECT_TRUE(Loaded("First"));
    EXPECT_EQ(manager().loadedScenes.size(), 1u);
}

TEST_F(SceneRequests, BundlesFromTheDataFolderThePackagedOneOrAServer) {
    // Level is in both folders with different scenes, so the scene that loads shows which file was
    // read: Extra from data, Second from packaged. The text entry placed first shows that entries
    // other than scenes are passed over.
    WriteBundle(temp / "data/maps/Level.bundle_aos", {"Assets/Maps/readme.txt", "Assets/Maps/Extra.scene"});
    WriteBundle(temp / "packaged/maps/Level.bundle_aos", {"Assets/Maps/Second.scene"});
    WriteBundle(temp / "packaged/maps/Shipped.bundle_aos", {"Assets/Maps/Second.scene"});
    // Empty opens but holds no scene, while Damaged cannot be opened at all, so the two fail at
    // different steps.
    WriteBundle(temp / "data/maps/Empty.bundle_aos", {"Assets/Maps/readme.txt"});
    testing_support::WriteFile(temp / "data/maps/Damaged.bundle_aos", "not a zip archive");
    const std::string level = (temp / "data/maps/Level.bundle_aos").string();
    // A bare name becomes maps/<name>.bundle_aos under a bundle folder.
    EXPECT_EQ(manager().CheckAddressByPlatform("Level"), level) << "the data folder comes first";
    EXPECT_EQ(manager().CheckAddressByPlatform("Shipped"),
              (temp / "packaged/maps/Shipped.bundle_aos").string());
    // An address starting with Assets/ is returned unchanged.
    EXPECT_EQ(manager().CheckAddressByPlatform("Assets/Anything"), "Assets/Anything");

    // The two failures are queued ahead of Level, which has to load all the same.
    manager().LoadScene("Damaged");
    manager().LoadScene("Empty");
    auto request = manager().AddScene("Level", Done("Level"));
    Settle();
    EXPECT_TRUE(log.Has("LoadAssetBundle: LoadFromMemoryAsync failed " +
                        (temp / "data/maps/Damaged.bundle_aos").string()));
    EXPECT_TRUE(log.Has("LoadAssetBundle: LoadSceneAsync failed"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Extra:load", "Level:done"}));
    // The scene path is the entry name found inside the archive.
    EXPECT_EQ(request->targetScenePath, "Assets/Maps/Extra.scene");
    EXPECT_TRUE(log.Has(level + " => Size : " + std::to_string(std::filesystem::file_size(level))));
    EXPECT_TRUE(log.Has(level + " => Close"));

    // A bundle folder on a server is read by an awaited request, never waited for in a frame.
    testing_support::LocalHttpServer server;
    // The packaged Shipped bundle is served under the name Remote, so loading Remote brings up the
    // scene Second.
    const std::string bytes = testing_support::ReadFile(temp / "packaged/maps/Shipped.bundle_aos");
    server.Route("/content/maps/Remote.bundle_aos",
                 [bytes](const auto&) { return testing_support::LocalHttpServer::Response(200, bytes); });
    manager().SetBundleFolders(server.url("/content"), (temp / "packaged").string());
    auto remote = manager().AddScene("Remote", Done("Remote"));
    // A server address is built without asking whether the file is there. Absent gets one too and
    // fails only when it is read.
    EXPECT_EQ(remote->targetSceneAddress, server.url("/content/maps/Remote.bundle_aos"));
    h.Step();
    EXPECT_FALSE(remote->scene) << "not there within the frame that asked";
    Settle();
    EXPECT_TRUE(Loaded("Second"));
    EXPECT_EQ(Events().back(), "Remote:done");
    manager().AddScene("Absent");
    Settle();
    EXPECT_TRUE(log.Has("LoadAssetBundle: ReadAllBytesAsync failed " +
                        server.url("/content/maps/Absent.bundle_aos")));

    // A bundle scene unloads through the scene loader.
    manager().UnloadScene(level, Done("unloaded"));
    Settle();
    EXPECT_FALSE(Loaded("Extra"));
    EXPECT_EQ(Events().back(), "unloaded:done");
}

TEST_F(SceneRequests, ADownloadPopupComesFirst) {
    // The popup and the download component sit on the same object of the template.
    platform::Resources::RegisterTemplate("Popups/Download", [] {
        auto root = platform::SceneObject::CreateTemplate("Download");
        root->AddComponent<platform::RectTransform>();
        root->AddComponent<HCUIPopup>()->canvasTag = "System";
        root->AddComponent<DownloadPopup>();
        return root;
    });
    DownloadPopup::rules.clear();
    // This popup has no template, so the request fails and leaves the queue. Its rule never
    // reaches StartDownload, which is why rules holds only "maps_first".
    manager().DownloadBundlesAndLoadScene("Assets/Scenes/Nowhere", "Popups/Missing", {"maps_.*"});
    manager().DownloadBundlesAndLoadScene("Assets/Scenes/First", "Popups/Download", {"maps_first"});
    h.Step(5);
    EXPECT_TRUE(log.Has("ShowPopupLegacy Failed : Popups/Missing"));
    // The request waits at the head while the download runs.
    ASSERT_EQ(manager().loadScenes.size(), 1u);
    EXPECT_FALSE(Loaded("First"));
    ASSERT_TRUE(DownloadPopup::finish);
    EXPECT_EQ(DownloadPopup::rules, std::vector<std::string>{"maps_first"});
    // Only after this call may the request at the head go on to load its scene.
    DownloadPopup::finish();
    Settle();
    EXPECT_TRUE(Loaded("First"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"First:load", "First:current"}))
        << "no callbacks of its own";
}

TEST_F(SceneRequests, AddressesByLabelAndControllers) {
    std::vector<std::string> found;
    // A label without a match still gets its callback, with an empty string, so a caller is not
    // left waiting.
    manager().GetAddressableAddress("start", [&](const std::string& a) { found.push_back(a); });
    manager().GetAddressableAddress("nothing", [&](const std::string& a) { found.push_back(a); });
    h.Step(2);
    EXPECT_EQ(found, (std::vector<std::string>{"Assets/Scenes/First", ""}));

    platform::SceneObject* o = h.scene().CreateObject("Controller");
    auto* controller = o->AddComponent<HCSceneController>();
    // The controller makes itself known to the manager as soon as it is added, without any scene
    // load.
    EXPECT_EQ(manager().SceneController.get(), controller);
    controller->SetSceneControllerType(Type::TutorialIntro);
    EXPECT_TRUE(log.Has("<color=#ec7d38>SceneControllerType = TutorialIntro</color>"));
    platform::DestroyImmediate(o);
    // The manager's reference turns empty with the controller, in the same frame, so no dangling
    // pointer is left.
    EXPECT_FALSE(manager().SceneController);
}

}  // namespace
