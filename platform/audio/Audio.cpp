/*
 * Opens and closes the one SDL_mixer output device and remembers its real format, from which
 * AudioClip works out lengths. Open tries the normal driver, then the dummy one; Close resets the
 * state so that a later Open starts afresh.
 */
#include "platform/audio/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/internal/MixerChannels.h"
#include "platform/core/Debug.h"
#include "platform/core/RunState.h"
#include "platform/render/Display.h"

namespace platform {
namespace {

struct State {
    bool open = false;
    int frequency = 0;
    int bytesPerSecond = 0;
};

State& state() {
    static State s;
    // Registers Close for the engine's end once, on the first use of the state.
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { Audio::Close(); });
    return s;
}

Result<> OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure{std::string("audio: ") + SDL_GetError()};
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Failure failure{std::string("audio: ") + Mix_GetError()};
        // Shuts the subsystem down again, so that the next attempt initializes it anew and picks
        // up the changed driver hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failure;
    }
    return {};
}

}  // namespace

Result<> Audio::Open() {
    State& s = state();
    if (s.open) return {};
    Mix_Init(MIX_INIT_OGG);
    bool dummy = Display::headless();
    // SDL reads the driver hint while it initializes audio, so it must be set before OpenDevice.
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (Result<> opened = OpenDevice(); !opened) {
        if (dummy) return opened;
        Debug::LogWarning(opened.error() + "; sound is off for this run");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (Result<> fallback = OpenDevice(); !fallback) return fallback;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked for, so the rate comes from the actual format:
    // 44100 Hz, 2 channels and 16 bits give 176400 bytes a second.
    Mix_QuerySpec(&frequency, &format, &channels);
    s.frequency = frequency;
    s.bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    Mix_AllocateChannels(kChannels);
    s.open = true;
    mixer::Attach();
    return {};
}

void Audio::Close() {
    State& s = state();
    if (!s.open) return;
    // Channels stop first, so none is still playing a chunk when the cache lets go of it.
    Mix_HaltChannel(-1);
    mixer::Detach();
    AudioClip::ClearCache();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s = State{};
}

bool Audio::isOpen() { return state().open; }
int Audio::frequency() { return state().frequency; }
int Audio::bytesPerSecond() { return state().bytesPerSecond; }

}  // namespace platform
