/*
 * Plays framework sounds in the play scene, taps the sound toggle of the options, and compares the
 * saved setting, the framework's mute flag and the mute state of the sources.
 */
#include <gtest/gtest.h>

#include "framework/sound/HCSoundManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/records/DataManager.h"
#include "tests/support/game/GameScene.h"

using HALCY::Common::HCAudioEnum;
using HALCY::Common::HCSoundManager;

namespace {

// The options' sound switch is one mute for everything the player hears, the framework's
// interface sounds included: those already playing and those that start later.
TEST(FrameworkSoundMute, TheOptionsSoundSwitchSilencesFrameworkSounds) {
    testing_support::GameScene g;
    HCSoundManager& sound = *HCSoundManager::Instance();
    // This sound runs through both taps, so one pointer shows a source that is already playing
    // being muted and then unmuted.
    sound.PlayFX(HCAudioEnum::fx_back, 1, true);
    platform::AudioSource* looping = sound.Plays("fx_back").at(0).audioSource.get();
    ASSERT_TRUE(looping->isPlaying());
    EXPECT_FALSE(looping->mute());

    MainGameUIManager::Instance()->ShowOptionPopup();
    g.h().Step();
    platform::SceneObject* panel =
        MainGameUIManager::Instance()->m_goListUI.at(static_cast<size_t>(E_UI::OptionPopup)).get();
    platform::SceneObject* toggle = panel->Find("Board/SoundToggle");
    ASSERT_NE(toggle, nullptr);
    g.TapOn(toggle);
    ASSERT_FALSE(DataManager::Instance()->IsSoundOn());
    EXPECT_TRUE(sound.IsMute());
    EXPECT_TRUE(looping->mute());
    EXPECT_TRUE(looping->isPlaying()) << "muted, not stopped";
    // Started while the mute is on, so the source has to take the mute over at its start.
    sound.PlayFX(HCAudioEnum::fx_click);
    EXPECT_TRUE(sound.Plays("fx_click").at(0).audioSource->mute());

    g.TapOn(toggle);
    EXPECT_TRUE(DataManager::Instance()->IsSoundOn());
    EXPECT_FALSE(sound.IsMute());
    // The running source must be heard again without being restarted.
    EXPECT_FALSE(looping->mute());
}

}  // namespace
