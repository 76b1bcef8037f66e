#include "platform/audio/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerChannels.h"
#include "platform/core/Debug.h"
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
    return s;
}

bool OpenDevice(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("audio: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool Audio::Open(std::string* error) {
    State& s = state();
    if (s.open) return true;
    Mix_Init(MIX_INIT_OGG);
    bool dummy = Display::headless();
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string reason;
    if (!OpenDevice(&reason)) {
        if (dummy) {
            if (error) *error = reason;
            return false;
        }
        Debug::LogWarning(reason + "; sound is off for this run");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice(error)) return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    s.frequency = frequency;
    s.bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    Mix_AllocateChannels(kChannels);
    s.open = true;
    mixer::Attach();
    return true;
}

void Audio::Close() {
    State& s = state();
    if (!s.open) return;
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
