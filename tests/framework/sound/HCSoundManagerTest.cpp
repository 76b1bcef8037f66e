/*
 * Plays real clips through the sound manager and checks what reaches the audio channels: caps on
 * copies of one sound, pausing, muting, volume, the music history, clips and channels handed in by
 * a caller, and the sounds of popups and controls. Effects are looked up by name through Plays,
 * while music has the one source returned by BGMSource. Clips are counted by use, so the tests
 * also watch when LoadedAudio turns null. Sounds end in real time and their plays are cleared as
 * frames run, so waiting for an end means stepping frames as well.
 */
#include "framework/sound/HCSoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "framework/log/HCConfigSystem.h"
#include "framework/sound/HCSoundHelpers.h"
#include "framework/ui/HCCommonPopup2Btn.h"
#include "framework/ui/HCCommonPopupTemplates.h"
#include "framework/ui/HCUIHooks.h"
#include "framework/ui/HCUISwitchButton.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/framework/ui/PopupStackFixture.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using platform::AudioSource;

namespace {

// The service over the built-in catalog ("HCAudioEnum/<name>" -> assets/sounds) on the mixer's
// dummy driver, which mixes in real time: waits for a sound to end are real, bounded and polled.
class SoundService : public testing_support::PopupStackFixture {
protected:
    SoundService() {
        // Only the cache folder differs from the deployment settings, so the tests use the same
        // catalog and keep their cached files apart.
        auto settings = platform::Addressables::DeploymentSettings();
        settings.cacheFolder = (temp / "cache").string();
        platform::Addressables::Configure(settings);
        log.Clear();
    }
    HCSoundManager& sound() { return *HCSoundManager::Instance(); }
    // Steps frames until the condition holds, for up to two seconds of real time.
    bool StepUntil(const std::function<bool()>& condition) {
        // The condition is checked before each step and once more after the last, so a sound that
        // ends in the final round still counts.
        for (int i = 0; i < 200; ++i) {
            if (condition()) return true;
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }
    int Playing(const std::string& name) {
        int n = 0;
        // An entry can be listed without sounding, as a stopped manual channel is, so the source
        // itself is asked.
        for (auto& play : sound().Plays(name))
            if (play.audioSource && play.audioSource->isPlaying()) ++n;
        return n;
    }
    // Counts lines equal to the given text as a whole, which tells how often something happened
    // and not just that it did.
    int Count(const std::string& line) {
        auto all = log.messages();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }

    testing_support::TempFolder temp;
};

TEST_F(SoundService, EffectsPastTheCapAreDropped) {
    std::vector<HCSoundManager::Request> requests;
    // Six calls with a cap of five: the first five play and the sixth is refused.
    for (int i = 0; i < 6; ++i) requests.push_back(sound().PlayFX(HCAudioEnum::fx_back, 5));
    EXPECT_EQ(Playing("fx_back"), 5) << "five copies reach the mixer";
    EXPECT_EQ(Count("HCSoundManager::_PlayFX::fx_back::Reach max audio count! (5)"), 1);
    EXPECT_EQ(requests[4]->step, HCSoundManager::HCAudioLoadStep::Success);
    EXPECT_EQ(requests[5]->step, HCSoundManager::HCAudioLoadStep::Fail);
    // The refused play takes no channel.
    EXPECT_EQ(sound().ChannelCount(), 5u);
    // One load, counted once per play (and once for itself).
    ASSERT_NE(sound().LoadedAudio("fx_back"), nullptr);
    // Five plays and one for the load itself make six; the refused play adds nothing.
    EXPECT_EQ(sound().LoadedAudio("fx_back")->_refCount, 6);

    // An unknown name fails within the call and leaves no entry among the loaded clips.
    EXPECT_EQ(sound().PlayFX("no_such_sound")->step, HCSoundManager::HCAudioLoadStep::Fail);
    EXPECT_EQ(sound().LoadedAudio("no_such_sound"), nullptr);
}

TEST_F(SoundService, AOneShotLeavesWhenItEndsAndTheLastPlayFreesItsClip) {
    sound().PlayFX(HCAudioEnum::fx_click);
    // The last argument makes the sound loop.
    sound().PlayFX(HCAudioEnum::fx_back, 1, true);
    ASSERT_EQ(Playing("fx_click"), 1);
    ASSERT_TRUE(StepUntil([&] { return sound().Plays("fx_click").empty(); }));
    EXPECT_EQ(sound().LoadedAudio("fx_click"), nullptr) << "freed with its last play";
    h.StepSeconds(0.5);
    EXPECT_EQ(Playing("fx_back"), 1) << "a loop stays until it is stopped";
    EXPECT_NE(sound().LoadedAudio("fx_back"), nullptr);

    // The parked channel is taken again before a new one is made.
    sound().PlayFX(HCAudioEnum::fx_click);
    // Two channels exist by now. The one the first click left is used for the new click, so the
    // count stays at two.
    EXPECT_EQ(sound().ChannelCount(), 2u);
    sound().StopFX(HCAudioEnum::fx_back);
    EXPECT_TRUE(sound().Plays("fx_back").empty());
    EXPECT_EQ(sound().LoadedAudio("fx_back"), nullptr);
    // Stopping frees the clip at once, with no frame in between.
    sound().StopAllFX();
    EXPECT_EQ(sound().LoadedAudio("fx_click"), nullptr);
    EXPECT_EQ(sound().ChannelCount(), 2u) << "channels are parked, never destroyed";
}

TEST_F(SoundService, WhilePausedNothingIsPrunedAndNewPlaysStartPaused) {
    sound().PlayFX(HCAudioEnum::fx_click);
    sound().Pause();
    EXPECT_TRUE(sound().IsPause());
    // The cap is two because the first click is still held by the pause.
    sound().PlayFX(HCAudioEnum::fx_click, 2);
    ASSERT_EQ(sound().Plays("fx_click").size(), 2u);
    for (auto& play : sound().Plays("fx_click")) EXPECT_TRUE(play.audioSource->isPaused());
    // Longer than the click lasts, so without the pause both plays would have ended and the frames
    // below would have cleared them.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    h.Step(3);
    EXPECT_EQ(sound().Plays("fx_click").size(), 2u);
    sound().Resume();
    // Not paused any more (a loaded machine may let a 90 ms click end before it is looked at).
    for (auto& play : sound().Plays("fx_click")) EXPECT_FALSE(play.audioSource->isPaused());
    EXPECT_TRUE(StepUntil([&] { return sound().Plays("fx_click").empty(); }));

    // Effects paused on their own are still playing, not ended.
    sound().PlayFX(HCAudioEnum::fx_click);
    // The manager as a whole is not paused here, so ended plays are still being cleared. A source
    // that is silent because it is paused must not be taken for one that has ended.
    sound().PauseFX();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    h.Step(3);
    EXPECT_EQ(sound().Plays("fx_click").size(), 1u);
    sound().ResumeFX();
    for (auto& play : sound().Plays("fx_click")) EXPECT_FALSE(play.audioSource->isPaused());
}

TEST_F(SoundService, TheMusicHistoryGoesBackToThePreviousTrack) {
    sound().PlayBGM("BGM_play");
    // Music can be any name in the catalog; an effect clip serves as the second track.
    sound().PlayBGM("fx_jelly_levelclear");
    AudioSource* music = sound().BGMSource();
    ASSERT_NE(music, nullptr);
    // The source's object takes the name of the track, which is how these tests tell what is
    // playing.
    EXPECT_EQ(music->owner().name, "fx_jelly_levelclear");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(sound().LoadedAudio("BGM_play"), nullptr) << "the track it replaced let go of its clip";
    ASSERT_EQ(sound().History().size(), 2u);

    // The same track again plays on without a restart and without another history entry.
    EXPECT_EQ(Count("audioName changed."), 2);
    sound().PlayBGM("fx_jelly_levelclear");
    EXPECT_EQ(Count("audioName changed."), 2);
    EXPECT_EQ(sound().History().size(), 2u);
    // One for the load and one for the single play; asking for the same track again adds none.
    EXPECT_EQ(sound().LoadedAudio("fx_jelly_levelclear")->_refCount, 2);

    // With true the stopped track also leaves the history, so two entries become one and BGM_play
    // is the track to go back to.
    sound().StopBGM(true);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(sound().History().size(), 1u);
    sound().PlayBeforeBGM();
    h.Step();
    EXPECT_EQ(music->owner().name, "BGM_play");
    EXPECT_TRUE(music->isPlaying());

    // An entry that no longer plays is dropped; with nothing left and no default, silence.
    sound().ClearHistoryBGM();
    auto theme = platform::AudioClip::Load("sounds/fx_hammer");
    ASSERT_TRUE(sound().RegistCustomAudioClip("theme", theme));
    ASSERT_TRUE(sound().PlayCustomBGM("theme"));
    // Custom clips are kept under a prefixed name: "theme" becomes "HCSOUNDMGR_CUSTOM_theme".
    EXPECT_EQ(music->owner().name, "HCSOUNDMGR_CUSTOM_theme");
    // With false the entry stays in the history, and the next line then removes the clip it names.
    sound().StopBGM(false);
    sound().UnregistCustomAudioClip("theme");
    ASSERT_EQ(sound().History().size(), 1u);
    sound().PlayBeforeBGM();
    h.Step();
    EXPECT_TRUE(sound().History().empty());
    EXPECT_FALSE(music->isPlaying());
    // This line comes from PlayBeforeBGM trying the stale entry, which is why it shows the
    // prefixed name.
    EXPECT_TRUE(
        log.Has("HCSoundManager::PlayCustomBGM::Custom Audio must be registed before PlayCustomBGM call::"
                "HCSOUNDMGR_CUSTOM_theme"));
}

TEST_F(SoundService, MuteAndVolumeReachEveryChannelAndLaterPlays) {
    sound().PlayBGM("BGM_play");
    // Looped, so that the play is still there for the checks further down.
    sound().PlayFX(HCAudioEnum::fx_back, 1, true);
    sound().MuteSound(true);
    EXPECT_TRUE(sound().IsMute());
    EXPECT_TRUE(sound().BGMSource()->mute());
    EXPECT_TRUE(sound().Plays("fx_back")[0].audioSource->mute());
    EXPECT_TRUE(sound().BGMSource()->isPlaying()) << "muted channels keep playing";
    sound().PlayFX(HCAudioEnum::fx_click);
    EXPECT_TRUE(sound().Plays("fx_click")[0].audioSource->mute());
    sound().MuteSoundFX(false);
    // Music is still muted at this point, so false from IsMute does not mean that both kinds of
    // sound can be heard.
    EXPECT_FALSE(sound().IsMute());
    EXPECT_FALSE(sound().Plays("fx_back")[0].audioSource->mute());
    EXPECT_TRUE(sound().BGMSource()->mute());

    // Volume is capped at one, so 3 becomes 1.
    sound().SetVolume(3);
    EXPECT_EQ(sound().Volume(), 1.f);
    sound().SetVolume(0.25f);
    // 0.25 has an exact float value, so comparing for equality works.
    EXPECT_EQ(sound().BGMSource()->volume(), 0.25f);
    // The earlier click may still be playing, so the cap is two, and back() picks the newer play.
    sound().PlayFX(HCAudioEnum::fx_click, 2);
    EXPECT_EQ(sound().Plays("fx_click").back().audioSource->volume(), 0.25f);
}

TEST_F(SoundService, CustomClipsAndManualChannels) {
    auto clip = platform::AudioClip::Load("sounds/fx_hammer");
    EXPECT_FALSE(sound().PlayCustomFX("hit"));
    EXPECT_TRUE(log.Has("HCSoundManager::Custom Audio must be registed before PlayCustomFX call::hit"));
    EXPECT_FALSE(sound().RegistCustomAudioClip("hit", nullptr));
    ASSERT_TRUE(sound().RegistCustomAudioClip("hit", clip));
    // "hit" is already stored under this prefixed name, so the name counts as taken.
    EXPECT_FALSE(sound().RegistCustomAudioClip("HCSOUNDMGR_CUSTOM_hit", clip));
    EXPECT_TRUE(
        log.Has("HCSoundManager::RegistCustomAudioClip::Already Use Audio Name! HCSOUNDMGR_CUSTOM_hit"));
    EXPECT_TRUE(sound().PlayCustomFX("hit"));
    EXPECT_FALSE(sound().PlayCustomFX("hit")) << "one copy at most by default";
    EXPECT_EQ(Playing("HCSOUNDMGR_CUSTOM_hit"), 1);

    platform::SceneObject* radio = h.scene().CreateObject("Radio");
    AudioSource* own = radio->AddComponent<AudioSource>();
    own->SetClip(clip);
    // Effects are muted first, to show that a channel registered later takes on the current mute
    // state.
    sound().MuteSoundFX(true);
    sound().RegistManualAudioSource(own);
    // Registering the same source twice keeps one entry. Registration also starts it, as nothing
    // else here calls Play.
    sound().RegistManualAudioSource(own);
    EXPECT_EQ(sound().Plays(HCSoundManager::Manual_AudioSource_Key).size(), 1u);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_TRUE(own->mute());
    // Ended or stopped, a manual channel is never parked: its owner keeps it as it is.
    own->Stop();
    h.Step();
    EXPECT_EQ(sound().Plays(HCSoundManager::Manual_AudioSource_Key).size(), 1u);
    sound().StopAllFX();
    // StopAllFX takes neither the clip nor the object from a channel that belongs to someone else.
    EXPECT_EQ(own->clip(), clip);
    EXPECT_TRUE(radio->activeSelf());
    // The one channel is the manager's own, made for "hit"; the radio's source is not counted.
    EXPECT_EQ(sound().ChannelCount(), 1u);
}

TEST_F(SoundService, BackAndClickSoundsPlayOnPopupsButtonsAndTheSwitch) {
    // The popup and control sounds below depend on this link between the UI hooks and the sound
    // manager.
    HCSoundManager::ConnectFrameworkHooks();
    Open("P", "CommonPopup");
    h.PressBack();
    EXPECT_EQ(Playing("fx_back"), 1);

    // The common dialogs' buttons click.
    HCCommonPopupTemplates::Register();
    // The dialog's template is found through this loader, which is needed until the dialog has
    // been opened and is taken away again after the tap.
    HCUIHooks::SetAddressLoader(&HCCommonPopupTemplates::LoadAddress);
    ui->ShowCommonBottomPopup("Title", "Message", "OK", "");
    platform::SceneObject* dialog = ui->GetCanvas("CommonPopup")->gameObject()->GetChild(1);
    platform::SceneObject* ok = dialog->Find(HCCommonPopup2Btn::kConfirmButton);
    ASSERT_NE(ok, nullptr);
    h.Step();
    h.Tap(ok->GetComponent<platform::RectTransform>()->screenRect().center());
    HCUIHooks::SetAddressLoader({});
    EXPECT_EQ(Playing("fx_click"), 1);
    // Ends the dialog's click, so the counts further down start from zero.
    sound().StopAllFX();
    h.StepSeconds(1);  // the dialog closes

    platform::SceneObject* canvas = h.scene().CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::RectTransform>();
    // Makes a 200 by 100 control with an image. The three are placed 300 apart, so they do not
    // overlap and a tap at a centre hits just one.
    auto control = [&](const char* name, platform::Vec2 at) {
        platform::RectTransform* r = platform::RectTransform::Create(canvas, name);
        r->SetSize({200, 100});
        r->SetAnchoredPosition(at);
        r->gameObject()->AddComponent<platform::Image>();
        return r->gameObject();
    };
    platform::SceneObject* button = control("Button", {0, 300});
    button->AddComponent<platform::Button>();
    auto* clickHelper = button->AddComponent<HCButtonSoundHelper>();
    platform::SceneObject* toggle = control("Switch", {0, -300});
    auto* sw = toggle->AddComponent<HCUISwitchButton>();
    sw->SetBackground(toggle->GetComponent<platform::Image>());
    auto* switchHelper = toggle->AddComponent<HCSwitchButtonSoundHelper>();
    // The three helpers share fx_click, and the earlier clicks are still sounding when the next
    // control is tapped. With a cap of one this tap would be dropped; two leaves room for it, and
    // the check box needs three.
    switchHelper->maxAudioCount = 2;
    platform::SceneObject* check = control("Check", {0, 0});
    check->AddComponent<platform::Toggle>();
    auto* checkHelper = check->AddComponent<HCToggleSoundHelper>();
    checkHelper->maxAudioCount = 3;
    h.Step();
    auto tap = [&](platform::SceneObject* o) {
        h.Tap(o->GetComponent<platform::RectTransform>()->screenRect().center());
    };
    tap(button);
    EXPECT_EQ(Playing("fx_click"), 1);
    tap(toggle);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(Playing("fx_click"), 2) << "the switch's own cap is two";
    tap(check);
    EXPECT_TRUE(check->GetComponent<platform::Toggle>()->isOn());
    EXPECT_EQ(Playing("fx_click"), 3);

    // A clip reference of its own replaces the default; disabled, the helper is silent.
    clickHelper->clickAudioClip = HCAssetReferenceAudioClip("HCAudioEnum/fx_hammer");
    tap(button);
    EXPECT_EQ(Playing("fx_hammer"), 1);
    // The hammer sound is cleared first, so an empty list after the next tap shows that the
    // disabled helper played nothing.
    sound().StopAllFX();
    clickHelper->SetEnabled(false);
    tap(button);
    EXPECT_TRUE(sound().Plays("fx_hammer").empty());
    // The hook is static, so the player is taken out again before other tests run.
    HCUIHooks::SetSoundPlayer({});
}

}  // namespace
