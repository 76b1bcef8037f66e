/*
 * Tests the sound players and the SoundManager requests that reach them through a scene object and
 * a sound key. Player builds a SoundPlayer from a list of SoundSpec entries, and its channels,
 * which are audio sources, appear when its object is switched on. A test then sends play, stop,
 * mute, pause or volume requests and reads the channels back through Channel and Playing. The
 * fixture also keeps the log lines that begin with "Sound/", which show what was built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sound/SoundManager.h"
#include "game/sound/SoundPlayer.h"
#include "game/sound/SoundTestUI.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// The defaults describe a one-shot with a clip and one channel, so {"a"} is a full entry. Tests
// fill it by position, so the order of the fields matters.
struct SoundSpec {
    std::string key;
    bool loop = false;
    int channels = 1;
    bool withClip = true;
};

// Players over a long clip (its length keeps every started channel playing through the test).
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<testing_support::Harness>();
        clip = AudioClip::Load("sounds/BGM_play");
        ASSERT_NE(clip, nullptr);
        listener = Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType t) {
            // rfind with position 0 can match only at the start, which makes this a test for the
            // prefix.
            if (t == LogType::Log && m.rfind("Sound/", 0) == 0) soundLines.push_back(m);
        });
    }
    void TearDown() override {
        // The callback points into this fixture, so it is removed before the harness and the
        // fixture go away.
        Debug::RemoveMessageListener(listener);
        h.reset();
    }

    // Makes a player on a new object, in the scene or under parent when one is given.
    SoundPlayer* Player(const std::string& name, const std::vector<SoundSpec>& sounds,
                        SceneObject* parent = nullptr) {
        SceneObject* o = parent ? parent->CreateChild(name) : h->scene().CreateObject(name);
        // The object stays off until all the data is in place, so the player wakes up with its
        // full list to build channels from. Added to an active object, it could wake with an empty
        // one.
        o->SetActive(false);
        auto* p = o->AddComponent<SoundPlayer>();
        for (auto& s : sounds) {
            SoundPlayerData d;
            d.soundKey = s.key;
            d.loopSound = s.loop;
            d.maxAudioCount = s.channels;
            // Without a clip the field keeps its default, which gives a sound that has channels
            // but nothing to play.
            if (s.withClip) d.soundClip = clip;
            p->soundPlayerData.push_back(d);
        }
        o->SetActive(true);
        return p;
    }
    // Indexes follow the order of the specs. at() throws on a wrong index, so a bad one fails the
    // test instead of reading stray memory.
    static AudioSource& Channel(SoundPlayer* p, size_t sound, size_t channel) {
        return *p->soundPlayerData.at(sound).audio.at(channel);
    }
    // Flattens the channels, sound by sound. A sound with two channels followed by one with a
    // single channel gives three entries, the last being the second sound.
    static std::vector<bool> Playing(SoundPlayer* p) {
        std::vector<bool> out;
        for (auto& s : p->soundPlayerData)
            for (auto& c : s.audio) out.push_back(c->isPlaying());
        return out;
    }
    SoundManager& sounds() { return *SoundManager::Instance(); }

    std::unique_ptr<testing_support::Harness> h;
    std::shared_ptr<const AudioClip> clip;
    std::vector<std::string> soundLines;
    int listener = 0;
};

}  // namespace

TEST_F(SoundManagerTest, APlayerMakesItsChannelsOnceUnderNamedObjects) {
    SoundPlayer* p = Player("SoundPlayerFX", {{"fx_jelly_drop", false, 2}, {"silent", false, 1, false}});
    SceneObject& o = p->owner();
    for (const char* path : {"SoundPlayerAudios/fx_jelly_drop/fx_jelly_drop_audio_0",
                             "SoundPlayerAudios/fx_jelly_drop/fx_jelly_drop_audio_1",
                             "SoundPlayerAudios/silent/silent_audio_0"}) {
        SceneObject* channel = o.Find(path);
        ASSERT_NE(channel, nullptr) << path;
        EXPECT_NE(channel->GetComponent<AudioSource>(), nullptr) << path;
    }
    // Two children for three channels: there is one object per sound, and the channels sit beneath
    // it.
    EXPECT_EQ(o.Find("SoundPlayerAudios")->childCount(), 2u);
    EXPECT_EQ(Channel(p, 0, 1).clip(), clip);
    // One line per sound with the clip's name, empty when there is no clip. A second build of the
    // channels would log the lines again.
    EXPECT_EQ(soundLines, (std::vector<std::string>{"Sound/BGM_play", "Sound/"}));
    EXPECT_EQ(Playing(p), (std::vector<bool>{false, false, false}));  // nothing starts by itself

    // A sound without a clip plays nothing.
    sounds().PlaySound(&o, "silent");
    EXPECT_FALSE(Channel(p, 1, 0).isPlaying());
}

TEST_F(SoundManagerTest, AOneShotRestartsOnItsFirstChannel) {
    SoundPlayer* p = Player("fx", {{"drop", false, 2}});
    sounds().PlaySound(&p->owner(), "drop");
    // The first play is still running, yet the free second channel is not used: a one-shot starts
    // over on channel 0.
    sounds().PlaySound(&p->owner(), "drop");
    EXPECT_EQ(Playing(p), (std::vector<bool>{true, false}));
}

TEST_F(SoundManagerTest, ALoopStartsOneMoreCopyPerFreeChannelOnly) {
    SoundPlayer* one = Player("one", {{"music", true, 1}});
    SoundPlayer* two = Player("two", {{"music", true, 2}});
    // Play 0 starts channel 0 of both players. Play 1 finds it busy and starts channel 1, which
    // only the second player has. Play 2 finds nothing free and changes nothing.
    for (int i = 0; i < 3; ++i) {
        sounds().PlaySound(&one->owner(), "music");
        sounds().PlaySound(&two->owner(), "music");
        std::vector<bool> expectTwo = {true, i >= 1};
        EXPECT_EQ(Playing(one), (std::vector<bool>{true})) << "play " << i;
        EXPECT_EQ(Playing(two), expectTwo) << "play " << i;
    }
}

TEST_F(SoundManagerTest, KeysSelectExactlyAndTheEmptyKeySelectsAll) {
    // The key "a" appears twice to show that both sounds answer to it, and "A" shows that case
    // matters.
    SoundPlayer* p = Player("fx", {{"a"}, {"b"}, {"a"}, {"A"}});
    sounds().PlaySound(&p->owner(), "a");  // both sounds keyed "a", one channel each
    EXPECT_EQ(Playing(p), (std::vector<bool>{true, false, true, false}));
    sounds().PlaySound(&p->owner(), "nothing");
    // A null object means no player at all, not every player.
    sounds().PlaySound(nullptr, "b");
    EXPECT_EQ(Playing(p), (std::vector<bool>{true, false, true, false}));
    // The key is left out, and its default selects every sound, just like the empty key passed to
    // StopSound below.
    sounds().PlaySound(&p->owner());
    EXPECT_EQ(Playing(p), (std::vector<bool>{true, true, true, true}));
    sounds().StopSound(&p->owner(), "");
    EXPECT_EQ(Playing(p), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SoundManagerTest, RequestsReachPlayersBeneathTheObjectAndSkipInactiveOnes) {
    SceneObject* root = h->scene().CreateObject("Sounds");
    SoundPlayer* near = Player("near", {{"x"}}, root);
    // Sits two levels down, so the request has to search the whole subtree and not just direct
    // children.
    SoundPlayer* deep = Player("deep", {{"x"}}, root->CreateChild("group"));
    SoundPlayer* off = Player("off", {{"x"}}, root);
    SoundPlayer* outside = Player("outside", {{"x"}});
    off->owner().SetActive(false);
    sounds().PlaySound(root, "x");
    EXPECT_TRUE(Channel(near, 0, 0).isPlaying());
    EXPECT_TRUE(Channel(deep, 0, 0).isPlaying());
    EXPECT_FALSE(Channel(outside, 0, 0).isPlaying());
    // Switching the object on later does not make up for the request it missed.
    off->owner().SetActive(true);
    EXPECT_FALSE(Channel(off, 0, 0).isPlaying());

    sounds().AllStopSound();
    EXPECT_FALSE(Channel(near, 0, 0).isPlaying());
    // Needs no object: it reaches the player outside root, and also the one that is active again.
    sounds().AllPlaySound();
    EXPECT_TRUE(Channel(outside, 0, 0).isPlaying());
    EXPECT_TRUE(Channel(off, 0, 0).isPlaying());
}

TEST_F(SoundManagerTest, MutingSilencesEveryPlayerAndKeepsThemPlaying) {
    SoundPlayer* music = Player("SoundPlayerBGM", {{"BGM_play", true}});
    SoundPlayer* fx = Player("SoundPlayerFX", {{"fx_a"}, {"fx_b"}});
    sounds().PlaySound(&music->owner());
    sounds().PlaySound(&fx->owner(), "fx_a");
    sounds().AllMuteSound(true);
    // The idle fx_b is included, since muting covers channels that are not playing at the time.
    for (AudioSource* c : {&Channel(music, 0, 0), &Channel(fx, 0, 0), &Channel(fx, 1, 0)})
        EXPECT_TRUE(c->mute());
    EXPECT_TRUE(Channel(music, 0, 0).isPlaying());
    EXPECT_TRUE(Channel(fx, 0, 0).isPlaying());
    sounds().AllMuteSound(false);
    for (AudioSource* c : {&Channel(music, 0, 0), &Channel(fx, 0, 0), &Channel(fx, 1, 0)})
        EXPECT_FALSE(c->mute());
    // The music was never stopped, so after unmuting it is simply heard again.
    EXPECT_TRUE(Channel(music, 0, 0).isPlaying());

    // Keyed muting reaches only that sound; a player made after muting starts unmuted.
    sounds().MuteSound(&fx->owner(), true, "fx_b");
    EXPECT_FALSE(Channel(fx, 0, 0).mute());
    EXPECT_TRUE(Channel(fx, 1, 0).mute());
    sounds().AllMuteSound(true);
    SoundPlayer* later = Player("later", {{"x"}});
    EXPECT_FALSE(Channel(later, 0, 0).mute());
}

TEST_F(SoundManagerTest, PauseResumesOnlyWhatWasPausedAndVolumeReachesEveryChannel) {
    SoundPlayer* p = Player("fx", {{"a"}, {"b"}});
    sounds().PlaySound(&p->owner(), "a");
    sounds().PauseSound(&p->owner(), true);
    EXPECT_TRUE(Channel(p, 0, 0).isPaused());
    // Resumes through the call for all players what was paused through one object, so both work on
    // the same channel state.
    sounds().AllPasueSound(false);
    EXPECT_TRUE(Channel(p, 0, 0).isPlaying());
    EXPECT_FALSE(Channel(p, 1, 0).isPlaying());  // never paused: not started

    sounds().SetVolume(&p->owner(), 0.25f, "b");
    // The key limited the change to "b", so "a" still has the full volume it started with.
    EXPECT_FLOAT_EQ(Channel(p, 0, 0).volume(), 1.f);
    EXPECT_FLOAT_EQ(Channel(p, 1, 0).volume(), 0.25f);
    sounds().AllSetVolume(0.5f);
    EXPECT_FLOAT_EQ(Channel(p, 0, 0).volume(), 0.5f);
    EXPECT_FLOAT_EQ(Channel(p, 1, 0).volume(), 0.5f);
}

TEST_F(SoundManagerTest, ClipListsBecomeSoundsKeyedByClipName) {
    SceneObject* o = h->scene().CreateObject("auto");
    // The object is not switched on again, so this covers only the conversion of the list and no
    // channels are involved.
    o->SetActive(false);
    auto* p = o->AddComponent<SoundPlayer>();
    // The same clip twice, to show that duplicates are kept as two entries with the same key.
    p->soundListClip = {clip, clip};
    // The argument ends up as the loop flag of the entries, and each gets a single channel.
    p->CreateAutoClipList(true);
    ASSERT_EQ(p->soundPlayerData.size(), 2u);
    EXPECT_EQ(p->soundPlayerData[1].soundKey, "BGM_play");
    EXPECT_TRUE(p->soundPlayerData[1].loopSound);
    EXPECT_EQ(p->soundPlayerData[1].maxAudioCount, 1);
    EXPECT_EQ(p->soundPlayerData[1].soundClip, clip);
}

TEST_F(SoundManagerTest, TheTestPanelActsOnItsObjectOrOnEveryPlayer) {
    SoundPlayer* chosen = Player("chosen", {{"a"}, {"b"}});
    SoundPlayer* other = Player("other", {{"a"}});
    auto* panel = h->scene().CreateObject("SoundTest")->AddComponent<SoundTestUI>();
    panel->soundObject = &chosen->owner();
    panel->playSoundKey = "a";
    panel->OnClickPlay();
    EXPECT_EQ(Playing(chosen), (std::vector<bool>{true, false}));
    EXPECT_EQ(Playing(other), (std::vector<bool>{false}));
    // Each click flips the panel's mute flag and then applies it, so the second click below
    // unmutes.
    panel->OnClickMute();
    EXPECT_TRUE(panel->mute);
    EXPECT_TRUE(Channel(chosen, 0, 0).mute());
    EXPECT_FALSE(Channel(chosen, 1, 0).mute());

    panel->soundObject = nullptr;  // now every player, every sound
    panel->OnClickMute();
    // The flag is back to false and now goes to every player, which lifts the mute set through the
    // chosen object.
    EXPECT_FALSE(Channel(chosen, 0, 0).mute());
    panel->OnClickPlay();
    EXPECT_EQ(Playing(other), (std::vector<bool>{true}));
    panel->OnClickPause();
    EXPECT_TRUE(Channel(other, 0, 0).isPaused());
    panel->OnClickStop();
    EXPECT_EQ(Playing(chosen), (std::vector<bool>{false, false}));
    // A paused source does not count as playing either, so the pause has to be checked separately
    // to see that stopping cleared it.
    EXPECT_FALSE(Channel(other, 0, 0).isPaused());
}
