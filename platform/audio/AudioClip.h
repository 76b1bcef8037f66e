#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

namespace platform {

// A sound decoded into the mixer's format (WAV or OGG). Immutable; shared by the sources that
// play it. Loading opens the mixer when it is not open yet.
class AudioClip {
public:
    // The sound at a resource path ("sounds/fx_click" -> .ogg, then .wav), loaded once per file;
    // nullptr with a logged warning when absent or unreadable.
    static std::shared_ptr<const AudioClip> Load(const std::string& resourcePath);
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }  // the file's base name
    float length() const { return length_; }           // seconds

    Mix_Chunk* chunk() const { return chunk_; }  // for platform/audio

private:
    AudioClip(Mix_Chunk* chunk, std::string name, float length);
    Mix_Chunk* chunk_;
    std::string name_;
    float length_;
};

}  // namespace platform
