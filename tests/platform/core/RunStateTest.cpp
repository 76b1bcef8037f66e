/*
 * Gives one engine something to leave behind in each platform service, then checks after it ends
 * that only the stored keys are left. The values that depend on the machine are read first, the
 * inner block spans the engine's whole life, and the checks after it read the same statics again.
 * The store is opened a second time at the end, because the file in the temporary folder is the
 * one thing meant to carry a value across.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/core/Debug.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/device/Device.h"
#include "platform/device/LocalTime.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

// A run that leaves something in every piece of process-wide state; once its engine has ended,
// the process reads as if no engine had run, and the store's keys are on disk.
TEST(EngineEnd, TheNextEngineStartsAsTheFirstDid) {
    testing_support::TempFolder data;
    const SystemLanguage language = Device::systemLanguage();
    const NetworkReachability reachability = Device::internetReachability();
    const std::string version = Device::applicationVersion();
    int heard = 0;
    {
        testing_support::Harness h(1000, 500);
        DisplayOptions headless;
        headless.headless = true;
        ASSERT_TRUE(Display::Open(headless));
        ASSERT_TRUE(Audio::Open());
        ASSERT_EQ(PlayerPrefs::Open(data.path().string()), StoreMode::File);
        PlayerPrefs::SetInt("kept", 1);
        Resources::SetRoot(data.path().string());
        SceneLoader::Register("Left behind", [](Scene&) {});
        Report::AddSection("left behind", [] { return nlohmann::json(1); });
        // An override equal to the detected language would prove nothing, so a Korean machine gets
        // Other and the rest get Korean. Reachability below is chosen the same way.
        Device::OverrideSystemLanguage(language == SystemLanguage::Korean ? SystemLanguage::Other
                                                                          : SystemLanguage::Korean);
        Device::OverrideReachability(reachability == NetworkReachability::NotReachable
                                         ? NetworkReachability::ReachableViaLocalAreaNetwork
                                         : NetworkReachability::NotReachable);
        Device::SetApplicationVersion("9.9.9");
        LocalTime::OverrideNow(DateTime{2001, 2, 3});
        // The listener is not removed here, and it writes to a counter declared outside the block,
        // which is still alive once the engine has ended.
        Debug::AddMessageListener([&](const std::string&, const std::string&, LogType) { ++heard; });
        h.TouchDown({10, 10});
        h.Step();
        // Neither the finger nor the key is released, so the engine ends with both held.
        Input::KeyDown(KeyCode::Escape);
        ASSERT_EQ(Input::touchCount(), 1);
    }
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Screen::width(), 750);
    EXPECT_EQ(Screen::height(), 1334);
    EXPECT_FALSE(Display::isOpen());
    EXPECT_FALSE(Audio::isOpen());
    EXPECT_EQ(PlayerPrefs::mode(), StoreMode::Closed);
    EXPECT_EQ(Resources::root(), JELLYBOX_SOURCE_ASSETS);
    EXPECT_FALSE(SceneLoader::IsRegistered("Left behind"));
    EXPECT_FALSE(Report::Build().contains("left behind"));
    EXPECT_EQ(Device::systemLanguage(), language);
    EXPECT_EQ(Device::internetReachability(), reachability);
    EXPECT_EQ(Device::applicationVersion(), version);
    EXPECT_NE(LocalTime::Now().year, 2001);
    // The run may have logged messages of its own, so the count is compared with its value just
    // before this message, not with zero.
    int before = heard;
    Debug::Log("nobody listens");
    EXPECT_EQ(heard, before);

    ASSERT_EQ(PlayerPrefs::Open(data.path().string()), StoreMode::File);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    PlayerPrefs::Close();
}

}  // namespace
