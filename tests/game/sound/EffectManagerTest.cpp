/*
 * Checks how sound requests, made by cue or by name, end up as playing audio sources. The fixture
 * starts a harness, takes the shared EffectManager and collects warnings and errors in problems,
 * but builds no sound players. Each test decides when BuildPlayers puts them in the scene, then
 * makes requests through effects and reads the outcome from the channel objects. The test of the
 * names needs neither scene nor fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/sound/EffectManager.h"
#include "game/sound/SoundPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

using namespace platform;
namespace fs = std::filesystem;
using Cue = EffectManager::E_SoundFX;
using Track = EffectManager::E_SoundBGM;

namespace {

// 11 - 3 + 1 = 9. The loop over combo levels in the clip test has to cover the same range, so
// change both together.
constexpr int kComboAnnouncements = 9;  // chain levels 3 to 11

class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<testing_support::Harness>();
        // Plain log lines are ignored. The callback holds the fixture's address, so it must be
        // removed before the fixture is gone.
        listener = Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error || t == LogType::Warning) problems.push_back(m);
        });
        effects = EffectManager::Instance();
        ASSERT_NE(effects, nullptr);
    }
    void TearDown() override {
        // The listener goes first, so that nothing logged while the harness shuts down is added to
        // problems.
        Debug::RemoveMessageListener(listener);
        h.reset();
    }

    // Builds the players under an object named "Sound" and returns that object, which is the root
    // for Channel and PlayingCount.
    SceneObject* BuildPlayers() {
        SceneObject* root = h->scene().CreateObject("Sound");
        EffectManager::BuildSoundPlayers(*root, kComboAnnouncements);
        return root;
    }
    // Channel 0 of a sound of the player object.
    AudioSource* Channel(SceneObject* root, const char* player, const std::string& key) {
        // For the hammer cue the path is
        // SoundPlayerFX/SoundPlayerAudios/fx_hammer/fx_hammer_audio_0. A path that does not exist
        // gives nullptr, so a test that is unsure of a sound checks the result before using it.
        SceneObject* o =
            root->Find(std::string(player) + "/SoundPlayerAudios/" + key + "/" + key + "_audio_0");
        return o ? o->GetComponent<AudioSource>() : nullptr;
    }
    int PlayingCount(SceneObject* root) {
        int n = 0;
        // isPlaying counts as 0 or 1. The sum runs over the effects and the music together, so
        // music started by mistake shows up in it.
        for (auto* c : root->GetComponentsInChildren<AudioSource>()) n += c->isPlaying();
        return n;
    }

    std::unique_ptr<testing_support::Harness> h;
    EffectManager* effects = nullptr;
    std::vector<std::string> problems;
    int listener = 0;
};

}  // namespace

TEST(EffectManagerNames, CuesAreNamedAfterTheirEnumerators) {
    struct Row {
        Cue cue;
        int value;
        const char* name;
    } rows[] = {
        {Cue::fx_jelly_bounce, 0, "fx_jelly_bounce"},
        {Cue::fx_jelly_bounce_re, 1, "fx_jelly_bounce_re"},
        {Cue::fx_jelly_bounce_rere, 2, "fx_jelly_bounce_rere"},
        {Cue::fx_jelly_button, 3, "fx_jelly_button"},
        {Cue::fx_jelly_drop, 4, "fx_jelly_drop"},
        {Cue::fx_jelly_levelclear, 5, "fx_jelly_levelclear"},
        {Cue::fx_jelly_merge, 6, "fx_jelly_merge"},
        {Cue::fx_jelly_newrecord, 7, "fx_jelly_newrecord"},
        {Cue::fx_jelly_over, 8, "fx_jelly_over"},
        {Cue::fx_jelly_start, 9, "fx_jelly_start"},
        {Cue::fx_jelly_cool, 10, "fx_jelly_cool"},
        {Cue::fx_jelly_bingo, 11, "fx_jelly_bingo"},
        {Cue::fx_jelly_awesome, 12, "fx_jelly_awesome"},
        {Cue::fx_jelly_beautiful, 13, "fx_jelly_beautiful"},
        {Cue::fx_jelly_incredible, 14, "fx_jelly_incredible"},
        {Cue::fx_jelly_unbelievable, 15, "fx_jelly_unbelievable"},
        {Cue::fx_jelly_amazing, 16, "fx_jelly_amazing"},
        {Cue::fx_jelly_fantastic, 17, "fx_jelly_fantastic"},
        {Cue::fx_jelly_gorgeous, 18, "fx_jelly_gorgeous"},
        {Cue::fx_jelly_barrelcrash, 19, "fx_jelly_barrelcrash"},
        {Cue::fx_timealert, 20, "fx_timealert"},
        {Cue::fx_ranking, 21, "fx_ranking"},
        {Cue::fx_hammer, 22, "fx_hammer"},
    };
    // The table has 23 rows, for the values 0 to 22. A cue added to the enum and its count without
    // a row here stops the test.
    ASSERT_EQ(std::size(rows), size_t{EffectManager::kSoundFXCount});
    for (auto& r : rows) {
        // The values matter as well as the names: the clip test casts 0 to kSoundFXCount - 1 to
        // cues and so needs them without gaps.
        EXPECT_EQ(static_cast<int>(r.cue), r.value) << r.name;
        EXPECT_STREQ(EffectManager::SoundName(r.cue), r.name);
    }
    EXPECT_STREQ(EffectManager::SoundName(Track::BGM_play), "BGM_play");
    // A combo name is made of the level and a language suffix: 5 and false give combo_5_en, 11 and
    // true give combo_11_jp.
    EXPECT_EQ(EffectManager::ComboSoundName(5, false), "fx_jelly_combo_5_en");
    EXPECT_EQ(EffectManager::ComboSoundName(11, true), "fx_jelly_combo_11_jp");
}

TEST_F(EffectManagerTest, PlayingBeforeThePlayersExistDoesNothing) {
    effects->SoundPlay(Cue::fx_jelly_merge);
    effects->SoundPlay("fx_jelly_combo_3_en");
    effects->BGMPlay(Track::BGM_play);
    effects->BgmStop();  // no music player: the list stays
    // The track is put on the list even though no player could start it.
    EXPECT_EQ(effects->m_ListBgmPlayList, (std::vector<Track>{Track::BGM_play}));
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(effects->soundPlayerFx);

    // Once the scene has its players they are found and used.
    SceneObject* root = BuildPlayers();
    // The failed attempts above must not be remembered: the player is looked up again on this
    // request, and soundPlayerFx is set from then on.
    effects->SoundPlay(Cue::fx_jelly_merge);
    EXPECT_TRUE(effects->soundPlayerFx);
    EXPECT_TRUE(Channel(root, "SoundPlayerFX", "fx_jelly_merge")->isPlaying());
}

TEST_F(EffectManagerTest, EveryCueComboCallAndTheMusicHasItsShippedClip) {
    SceneObject* root = BuildPlayers();
    for (int i = 0; i < EffectManager::kSoundFXCount; ++i) {
        const char* name = EffectManager::SoundName(static_cast<Cue>(i));
        AudioSource* c = Channel(root, "SoundPlayerFX", name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_NE(c->clip(), nullptr) << name;
        // Cues must not loop, since a looping one would go on until something stopped it. The
        // music is checked for the opposite below.
        EXPECT_FALSE(c->loop()) << name;
    }
    // Each level has a Japanese and an English call, so this covers 9 x 2 = 18 clips.
    for (int level = 3; level <= 11; ++level)
        for (bool jp : {true, false}) {
            std::string name = EffectManager::ComboSoundName(level, jp);
            AudioSource* c = Channel(root, "SoundPlayerFX", name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_NE(c->clip(), nullptr) << name;
        }
    AudioSource* music = Channel(root, "SoundPlayerBGM", "BGM_play");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop());
}

TEST_F(EffectManagerTest, ACueAndAComboCallPlayOnTheEffectsPlayerOnly) {
    SceneObject* root = BuildPlayers();
    effects->SoundPlay(Cue::fx_jelly_drop);
    effects->SoundPlay(EffectManager::ComboSoundName(5, false));
    EXPECT_TRUE(Channel(root, "SoundPlayerFX", "fx_jelly_drop")->isPlaying());
    EXPECT_TRUE(Channel(root, "SoundPlayerFX", "fx_jelly_combo_5_en")->isPlaying());
    // Two in total means that neither request also started the music.
    EXPECT_EQ(PlayingCount(root), 2);
    // An unknown name is ignored and leaves the two running sounds alone.
    effects->SoundPlay("no_such_sound");
    EXPECT_EQ(PlayingCount(root), 2);
}

TEST_F(EffectManagerTest, MusicIsListedOnceAndStoppedWithTheList) {
    SceneObject* root = BuildPlayers();
    effects->BGMPlay(Track::BGM_play);
    // The repeated request must not add a second entry to the list.
    effects->BGMPlay(Track::BGM_play);
    EXPECT_EQ(effects->m_ListBgmPlayList, (std::vector<Track>{Track::BGM_play}));
    AudioSource* music = Channel(root, "SoundPlayerBGM", "BGM_play");
    EXPECT_TRUE(music->isPlaying());
    effects->BgmStop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(effects->m_ListBgmPlayList.empty());

    effects->BGMPlay(Track::BGM_play);
    // Unlike BgmStop just above, this call leaves the source running, so the two are not
    // interchangeable.
    effects->BGM_ALL_Stop();  // forgets the list, leaves the music on
    EXPECT_TRUE(effects->m_ListBgmPlayList.empty());
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(EffectManagerTest, ADelayedCuePlaysAfterItsDelayOfGameTime) {
    SceneObject* root = BuildPlayers();
    AudioSource* hammer = Channel(root, "SoundPlayerFX", "fx_hammer");
    // At 60 frames a second 0.4 s is 24 frames. After 23 the cue is still silent, and after 25,
    // about 0.417 s, it has started.
    effects->SoundPlay(Cue::fx_hammer, 0.4f);
    h->Step(23);  // 0.383 s
    EXPECT_FALSE(hammer->isPlaying());
    h->Step(2);
    EXPECT_TRUE(hammer->isPlaying());
}

TEST_F(EffectManagerTest, AMissingClipIsLoggedAndItsCuePlaysNothing) {
    SceneObject* root = nullptr;
    // Read before TempAssets is created, because the shipped files are needed afterwards to copy
    // the one sound from.
    fs::path shipped = Resources::root();
    {
        testing_support::TempAssets assets;  // holds only the drop sound
        fs::create_directories(assets.dir() / "sounds");
        fs::copy_file(shipped / "sounds/fx_jelly_drop.wav", assets.dir() / "sounds/fx_jelly_drop.wav");
        // Without this a clip loaded by an earlier test could come from the cache, and the missing
        // file would go unnoticed.
        AudioClip::ClearCache();
        // The players are built while the temporary assets are still alive, since the clips are
        // looked up during the build.
        root = BuildPlayers();
    }
    // Other clips are missing from the folder too, so the test searches the messages for this one
    // and does not count them.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& m) {
        return m.find("sounds/fx_jelly_merge") != std::string::npos;
    }));
    AudioSource* merge = Channel(root, "SoundPlayerFX", "fx_jelly_merge");
    // The channel is made even without a clip, so a request for the cue finds a source and must
    // cope with its null clip.
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->clip(), nullptr);
    effects->SoundPlay(Cue::fx_jelly_merge);
    effects->SoundPlay(Cue::fx_jelly_drop);
    EXPECT_FALSE(merge->isPlaying());
    EXPECT_TRUE(Channel(root, "SoundPlayerFX", "fx_jelly_drop")->isPlaying());
}
