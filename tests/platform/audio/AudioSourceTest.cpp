/*
 * Plays short generated clips through AudioSource and checks play, pause, loop, mute, channel
 * lending and copying. MakeClip writes a WAV file under a temporary resource root and loads it,
 * and AddSource puts a source with that clip into the harness scene. Audio is opened in SetUp
 * before any source exists. Since playback runs on its own clock, tests poll with WaitFor instead
 * of stepping frames.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// Sources on the dummy driver, which mixes in real time: waits are real, bounded and polled.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("jellybox-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "sounds");
        Resources::SetRoot(folder_.string());
        Result<> opened = Audio::Open();
        ASSERT_TRUE(opened) << opened.error();
    }
    void TearDown() override {
        // The scene and its sources go first, before the files behind their clips are deleted. The
        // error code keeps a failed removal from throwing.
        harness_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // A 16-bit mono tone of the given length at sounds/<name>.wav.
    std::shared_ptr<const AudioClip> MakeClip(const std::string& name, double seconds) {
        const uint32_t rate = 22050;
        auto samples = static_cast<uint32_t>(seconds * rate);
        std::vector<int16_t> pcm(samples);
        // A square wave that changes sign every 50 samples.
        for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>((i / 50 % 2) ? 4000 : -4000);
        std::ofstream out(folder_ / "sounds" / (name + ".wav"), std::ios::binary);
        // Writes the bytes as they lie in memory, which is the order WAV expects on a
        // little-endian machine.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        uint32_t bytes = samples * 2;
        // The comma operator runs these writes from left to right, which the header needs. Half a
        // second is 11025 samples, so 22050 data bytes, and the RIFF size is 36 + 22050 = 22086:
        // the rest of the header plus the data.
        out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
            u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
        // Closing flushes the file, which Load reads next.
        out.close();
        return AudioClip::Load("sounds/" + name);
    }

    AudioSource* AddSource(std::shared_ptr<const AudioClip> clip) {
        // Created on first use and then shared by the test's sources; a test that only loads clips
        // has no scene.
        if (!harness_) harness_ = std::make_unique<testing_support::Harness>();
        auto* s = harness_->scene().CreateObject("fx_audio")->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }

    // Polls for up to two seconds of real time.
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 200; ++i) {
            if (condition()) return true;
            SDL_Delay(10);
        }
        // One last look, after the final delay.
        return condition();
    }

    std::filesystem::path folder_;
    std::unique_ptr<testing_support::Harness> harness_;
};

TEST_F(AudioSourceTest, ClipsLoadOncePerFileAndMissingOnesAreNull) {
    auto clip = MakeClip("fx_click", 0.5);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "fx_click");
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    // Compares pointers: the second load must return the same clip object.
    EXPECT_EQ(AudioClip::Load("sounds/fx_click"), clip);
    EXPECT_EQ(AudioClip::Load("sounds/absent"), nullptr);
}

TEST_F(AudioSourceTest, MutedSourceKeepsPlayingAndAdvances) {
    AudioSource* s = AddSource(MakeClip("bgm", 5));
    s->SetMute(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Muting must not stop the clock, so the position has to move on while nothing is heard.
    EXPECT_TRUE(WaitFor([&] { return s->time() > 0.1f; })) << s->time();
    EXPECT_TRUE(s->isPlaying());
    s->SetMute(false);
    float before = s->time();
    EXPECT_TRUE(WaitFor([&] { return s->time() > before; }));
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnpauseGoesOn) {
    AudioSource* s = AddSource(MakeClip("bgm", 5));
    s->Play();
    ASSERT_TRUE(WaitFor([&] { return s->time() > 0.1f; }));
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    float paused = s->time();
    // Long enough that a source still running would have moved on.
    SDL_Delay(150);
    EXPECT_FLOAT_EQ(s->time(), paused);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(WaitFor([&] { return s->time() > paused; }));
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Stop goes back to the start, whereas Pause kept the position.
    EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioSourceTest, OneShotFinishesWhileALoopGoesRound) {
    auto clip = MakeClip("fx_pop", 0.1);
    AudioSource* once = AddSource(clip);
    AudioSource* looped = AddSource(clip);
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    EXPECT_TRUE(WaitFor([&] { return !once->isPlaying(); }));
    EXPECT_EQ(once->time(), 0.f);
    EXPECT_TRUE(looped->isPlaying());
    // The position wraps at the end of the clip, so it stays within 0.1 s however many turns were
    // made.
    EXPECT_LT(looped->time(), 0.1f + 1e-4f);
    // Stopping and disabling give the channel back; a disabled source refuses to play.
    looped->owner().SetActive(false);
    EXPECT_FALSE(looped->isPlaying());
    looped->Play();
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, ThirtyTwoChannelsAreLentOneSourceEach) {
    auto clip = MakeClip("bgm", 5);
    std::vector<AudioSource*> sources;
    // One source more than there are channels.
    for (int i = 0; i < Audio::kChannels + 1; ++i) sources.push_back(AddSource(clip));
    for (int i = 0; i < Audio::kChannels; ++i) sources[i]->Play();
    // Checked in a second loop, after all have started, so a source that lost its channel to a
    // later one would show.
    for (int i = 0; i < Audio::kChannels; ++i) EXPECT_TRUE(sources[i]->isPlaying()) << i;
    AudioSource* extra = sources.back();
    extra->Play();
    EXPECT_FALSE(extra->isPlaying());  // every channel is lent
    // Playing again restarts even with every channel lent: the source gives its own back first.
    sources[0]->Play();
    EXPECT_TRUE(sources[0]->isPlaying());
    // Stopping one source frees the channel that the extra source then gets.
    sources[3]->Stop();
    extra->Play();
    EXPECT_TRUE(extra->isPlaying());
    EXPECT_FALSE(sources[3]->isPlaying());
    // Another clip stops the source; the same one plays on.
    sources[1]->SetClip(clip);
    EXPECT_TRUE(sources[1]->isPlaying());
    sources[1]->SetClip(MakeClip("other", 1));
    EXPECT_FALSE(sources[1]->isPlaying());
}

TEST_F(AudioSourceTest, CopiesTakeTheSettingsButNotThePlay) {
    AudioSource* s = AddSource(MakeClip("bgm", 5));
    s->SetLoop(true);
    s->SetVolume(0.25f);
    s->SetMute(true);
    s->Play();
    // Copied while the original is playing, so a copied play state would show.
    SceneObject* copy = Instantiate(s->owner(), harness_->scene());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), s->clip());
    EXPECT_TRUE(c->loop());
    EXPECT_TRUE(c->mute());
    EXPECT_FLOAT_EQ(c->volume(), 0.25f);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(s->isPlaying());
    // Destroying the original must not start the copy, which has its own state.
    DestroyImmediate(&s->owner());
    EXPECT_FALSE(c->isPlaying());
}

}  // namespace
