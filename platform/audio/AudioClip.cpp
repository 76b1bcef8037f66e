/*
 * Decodes sounds into mixer chunks and shares them through a cache keyed by the resolved file.
 * Load opens the audio device when it has to, and logs a warning and returns null on failure.
 * ClearCache drops only the cache's own references, so a clip held elsewhere lives on.
 */
#include "platform/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <unordered_map>

#include "platform/audio/Audio.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

namespace platform {
namespace {

std::unordered_map<std::string, std::shared_ptr<const AudioClip>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}

}  // namespace

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name, float length)
    : chunk_(chunk), name_(std::move(name)), length_(length) {}

// Safe after the mixer closed too: Mix_FreeChunk only looks at open channels.
AudioClip::~AudioClip() { Mix_FreeChunk(chunk_); }

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& resourcePath) {
    std::string file = Resources::ResolveFile(resourcePath, {".ogg", ".wav"});
    if (file.empty()) {
        Debug::LogWarning("AudioClip: no sound at " + resourcePath);
        return nullptr;
    }
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    // Has to come before decoding: the mixer converts samples to the device's format, and
    // bytesPerSecond is 0 until the device is open.
    if (Result<> opened = Audio::Open(); !opened) {
        Debug::LogWarning("AudioClip: " + resourcePath + " not loaded, " + opened.error());
        return nullptr;
    }
    // The 1 hands the stream to the mixer, which closes it.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!chunk) {
        Debug::LogWarning("AudioClip: cannot decode " + file + ": " + Mix_GetError());
        return nullptr;
    }
    // alen counts converted bytes: 352800 at 176400 a second is 2 seconds.
    float length = static_cast<float>(chunk->alen) / static_cast<float>(Audio::bytesPerSecond());
    std::shared_ptr<const AudioClip> clip(
        new AudioClip(chunk, std::filesystem::path(file).stem().string(), length));
    // Only successes are stored, so a failed load is tried again next time.
    c.emplace(file, clip);
    return clip;
}

void AudioClip::ClearCache() { cache().clear(); }

}  // namespace platform
