#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "framework/log/HCCommandSystem.h"
#include "framework/log/HCConfigSystem.h"
#include "framework/log/HCConsoleSystem.h"
#include "framework/log/HCLogSystem.h"
#include "framework/sound/HCSoundManager.h"
#include "framework/util/HCAddressablesEx.h"
#include "game/ranking/JsonRequest.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/MainGameScene.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/device/Device.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/SdlEventPump.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Display.h"
#include "platform/render/FrameRate.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/PlayerPrefs.h"
#include "servers/ranking/EmbeddedService.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The running program, also when it was started through PATH (argv[0] is then a bare name).
std::string ProgramPath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
    Result<CommandLine> options = CommandLine::Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "jellybox: %s\n%s", options.error().c_str(), CommandLine::Usage());
        return 2;
    }
    CommandLine& cl = options.value();
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("jellybox %s\n", Device::applicationVersion().c_str());
        return 0;
    }

    std::error_code ec;
    if (!cl.assetsDir.empty() && !std::filesystem::is_directory(cl.assetsDir, ec)) {
        std::fprintf(stderr, "jellybox: --assets %s is not a folder\n", cl.assetsDir.c_str());
        return 2;
    }
    InputScript script;
    if (!cl.input.empty())
        if (Result<> loaded = script.Load(cl.input); !loaded) {
            std::fprintf(stderr, "jellybox: %s\n", loaded.error().c_str());
            return 2;
        }

    Resources::SetRoot(cl.assetsDir.empty() ? Resources::DefaultRoot(ProgramPath(argv[0])) : cl.assetsDir);
    // Another folder would start on a blank screen; its string table tells the game's assets
    // (a damaged or missing level table is reported and replaced once the game runs).
    if (Resources::ResolveFile("json/LocalizationText").empty()) {
        std::fprintf(
            stderr,
            "jellybox: the assets folder %s has no json/LocalizationText.json; point --assets at the "
            "game's assets\n",
            Resources::root().c_str());
        return 2;
    }
    if (cl.seed) Random::Seed(*cl.seed);
    // The data folder is this process's alone while it runs; this run's log goes there too, set
    // up before the store so that a store moved aside is on record.
    const std::string dataDir = cl.dataDir.empty() ? DataFolder::Default() : cl.dataDir;
    fs::create_directories(dataDir, ec);
    DataFolderLock folderLock;
    if (Result<> locked = folderLock.Acquire(dataDir); !ec && !locked) {
        std::fprintf(stderr, "jellybox: %s\n", locked.error().c_str());
        return 1;
    }
    if (const std::string log = (fs::path(dataDir) / "jellybox.log").string(); !Debug::SetLogFile(log))
        Debug::LogWarning("log: cannot write " + log);
    DataFolder::Use(dataDir);
    PlayerPrefs::Open(dataDir);
    Debug::Log("Jellybox " + Device::applicationVersion() + ": assets in " + Resources::root() +
               ", data in " + dataDir);
    if (!cl.dataDir.empty()) {
        // Downloaded content lives beside the save data.
        Addressables::Settings content = Addressables::DeploymentSettings();
        content.cacheFolder = cl.dataDir + "/content/";
        Addressables::Configure(content);
    }
    HALCY::Common::HCAddressablesEx::ConnectFrameworkHooks();
    HALCY::Common::HCSoundManager::ConnectFrameworkHooks();
    Report::AddSection("store", [] { return PlayerPrefs::ToJson(); });
    // Without a service address the game serves its ranking boards itself, on loopback; a seeded
    // run meets the same nicknames there.
    JsonRequest::SetEmbeddedService([seed = cl.seed](const std::string& storeFile, int topCount) {
        return ranking::StartEmbeddedService(storeFile, topCount, seed);
    });

    // Headless runs make no sound; the dummy driver still mixes, so clips play and advance.
    if (cl.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Headless frames take no fixed time, so an answer waited for across frames would land on a
    // frame that depends on the machine: each frame waits for its requests instead.
    if (cl.headless) WebRequest::SetFinishWithinFrame(true);
    std::optional<AutoPlayer> autoplay;
    if (cl.autoplay) autoplay.emplace(*cl.autoplay);

    DisplayOptions display;
    display.headless = cl.headless;
    if (cl.headless && !cl.windowGiven) display.width = 750, display.height = 1334;
    if (cl.windowGiven) display.width = cl.windowWidth, display.height = cl.windowHeight;
    if (Result<> opened = Display::Open(display); !opened) {
        std::fprintf(stderr, "jellybox: %s\n", opened.error().c_str());
        return 1;
    }

    // The developer tools' switch in the authored settings; it outlives the config system.
    HALCY::Common::HCConfigSystem::Config developerSetting{
        "developer", "0", HALCY::Common::HCConfigSystem::ConfigFlag::IntValue};
    std::unique_ptr<Clock> clock;
    if (cl.headless)
        clock = std::make_unique<ManualClock>();
    else
        clock = std::make_unique<RealClock>();
    auto enginePtr = std::make_unique<Engine>(std::move(clock));
    Engine& engine = *enginePtr;
    engine.SetEventPump([&] {
        Input::BeginFrame();
        for (auto& e : script.Apply(engine.frameCount(), engine.unscaledTime())) {
            using K = InputScript::Event::Kind;
            if (e.kind == K::Pause) engine.SendApplicationPause(true);
            if (e.kind == K::Resume) engine.SendApplicationPause(false);
            if (e.kind == K::Quit) engine.RequestQuit();
        }
        PumpSdlEvents(engine);
        if (autoplay) autoplay->Pump();
        if (cl.quitAtLobby && AutoPlayer::LobbyShown()) engine.RequestQuit();
    });
    engine.AddRenderPass(-1000, [] { Display::Clear(0.96f, 0.93f, 0.98f); });
    if (!ImmediateGui::Attach(engine)) return 1;  // logged
    engine.AddRenderPass(1000, [] { Display::Present(); });

    // The framework's settings ("config_real"), its log gate and its console commands.
    HALCY::Common::HCConfigSystem::Instance()->InitConfigSystem();
    HALCY::Common::HCLogSystem::Instance()->InitLogSystem();
    HALCY::Common::HCCommandSystem::Instance()->InitCommandSystem();
    DeveloperMode::SetEnabled(cl.developer || developerSetting.intValue != 0);
    if (DeveloperMode::enabled()) {
        HALCY::Common::HCConsoleSystem::RegisterTemplates();
        HALCY::Common::HCConsoleSystem::Instance()->InitConsoleSystem();
    }
    RegisterBootScene();
    RegisterMainGameScene();
    // Tools that measure play start past the first-start screens, as a player who agreed.
    if (cl.skipConsent) RecordAdultConsent();
    SceneLoader::LoadImmediate(cl.skipConsent ? "MainGame" : kBootSceneName);

    for (long long frame = 1; !engine.quitRequested(); ++frame) {
        bool last = cl.frames > 0 && frame == cl.frames;
        if (last && !cl.screenshot.empty()) Display::RequestScreenshot(cl.screenshot);
        // Headless, nobody sees a frame: only the one written to a file is drawn.
        if (cl.headless) engine.SetRenderEnabled(last && !cl.screenshot.empty());
        auto frameStart = std::chrono::steady_clock::now();
        engine.RunFrame();
        if (last) break;
        // With v-sync off, a target frame rate paces the loop (the manual clock needs none).
        if (const double budget = FrameRate::MinFrameSeconds(); budget > 0 && !cl.headless)
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(budget));
    }
    int status = Display::screenshotFailed() ? 1 : 0;
    if (!cl.report.empty())
        if (Result<> written = Report::Write(cl.report); !written) {
            Debug::LogError(written.error());
            status = 1;
        }
    if (autoplay)
        Debug::Log("Autoplay finished: " + std::to_string(autoplay->gamesEnded()) + " games ended, score " +
                   std::to_string(autoplay->currentScore()));
    engine.SendApplicationQuit();

    // The engine's end takes its scenes, then closes the store, the sound, the GUI and the display.
    enginePtr.reset();
    return status;
}
