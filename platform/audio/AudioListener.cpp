#include "platform/audio/AudioListener.h"

#include <SDL2/SDL_mixer.h>

#include "platform/audio/Audio.h"

namespace platform {
namespace {

int existing = 0;
int enabledCount = 0;

void Apply() {
    if (Audio::isOpen()) Mix_MasterVolume(AudioListener::hearing() ? MIX_MAX_VOLUME : 0);
}

}  // namespace

bool AudioListener::hearing() { return existing == 0 || enabledCount > 0; }

AudioListener::~AudioListener() {
    // A listener that never woke (a template, or one destroyed at once) was never counted.
    if (counted_) {
        --existing;
        Apply();
    }
}

void AudioListener::Awake() {
    counted_ = true;
    ++existing;
    Apply();
}

void AudioListener::OnEnable() {
    ++enabledCount;
    Apply();
}

void AudioListener::OnDisable() {
    --enabledCount;
    Apply();
}

void AudioListener::OnDestroy() {
    if (!counted_) return;
    counted_ = false;
    --existing;
    Apply();
}

}  // namespace platform
