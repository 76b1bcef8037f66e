/*
 * Lends mixer channels to plays and checks every later call against the ticket handed out by
 * Start. The frame thread owns the tickets, while the mixer's callbacks touch only the atomic flag
 * and byte counter of a slot. A finished channel is not free yet: its slot stays lent until Stop
 * clears the ticket. Attach must run before plays are started, or their ends go unrecorded.
 */
#include "platform/audio/internal/MixerChannels.h"

#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Debug.h"

namespace platform::mixer {
namespace {

struct Slot {
    uint64_t ticket = 0;  // frame thread only; 0 while the channel is free
    std::atomic<bool> finished{false};
    std::atomic<uint64_t> mixedBytes{0};
};

Slot slots[Audio::kChannels];
uint64_t lastTicket = 0;

// Both run on the mixer's thread (or inside Mix_HaltChannel): they only record.
void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < Audio::kChannels) slots[channel].finished.store(true);
}
// An effect callback that leaves the samples as they are and uses only the buffer's length in
// bytes.
void CountMixed(int channel, void*, int length, void*) {
    if (channel >= 0 && channel < Audio::kChannels)
        slots[channel].mixedBytes.fetch_add(static_cast<uint64_t>(length));
}

// Null for an empty, outdated or closed-mixer play. A handle {3, 7} no longer matches once channel
// 3 is lent again under ticket 9, so its owner cannot disturb the new sound.
Slot* SlotOf(const Play& p) {
    if (p.channel < 0 || p.channel >= Audio::kChannels || !Audio::isOpen()) return nullptr;
    Slot& s = slots[p.channel];
    return s.ticket == p.ticket ? &s : nullptr;
}

// Maps 0..1 to SDL's 0..128, rounding to nearest: 0.3 gives 38.4, hence 38.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

void Attach() {
    // lastTicket is not reset, so handles from before a reopening cannot match a new play.
    for (Slot& s : slots) s.ticket = 0;
    Mix_ChannelFinished(OnChannelFinished);
}

void Detach() {
    Mix_ChannelFinished(nullptr);
    for (Slot& s : slots) s.ticket = 0;
}

Play Start(Mix_Chunk* chunk, bool loop, float volume) {
    if (!Audio::isOpen() || !chunk) return {};
    for (int ch = 0; ch < Audio::kChannels; ++ch) {
        Slot& s = slots[ch];
        if (s.ticket != 0) continue;
        // The channel is idle here, so nothing races the counters being reset.
        Mix_HaltChannel(ch);
        Mix_UnregisterAllEffects(ch);
        // Reset after the halt, which can itself run OnChannelFinished and set the flag.
        s.finished.store(false);
        s.mixedBytes.store(0);
        // Registered before playback so the first buffer is counted, and anew for each play
        // because SDL_mixer drops a channel's effects when it finishes.
        Mix_RegisterEffect(ch, CountMixed, nullptr, nullptr);
        Mix_Volume(ch, MixVolume(volume));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            Debug::LogWarning(std::string("Audio: cannot play on channel ") + std::to_string(ch) + ": " +
                              Mix_GetError());
            Mix_UnregisterAllEffects(ch);
            return {};
        }
        // The slot is claimed only once playback has started; after a failure it still reads as
        // free. Counting from 1 keeps 0 for free slots.
        s.ticket = ++lastTicket;
        return {ch, s.ticket};
    }
    Debug::LogWarning("Audio: all 32 mixing channels are in use; a sound was dropped");
    return {};
}

void Stop(Play& play) {
    if (Slot* s = SlotOf(play)) {
        Mix_HaltChannel(play.channel);
        Mix_UnregisterAllEffects(play.channel);
        s->ticket = 0;
    }
    // Emptied even when the ticket no longer matches; the channel is then left to its present
    // owner.
    play = {};
}

void Pause(const Play& play) {
    if (SlotOf(play)) Mix_Pause(play.channel);
}

void Resume(const Play& play) {
    if (SlotOf(play)) Mix_Resume(play.channel);
}

void SetVolume(const Play& play, float volume) {
    if (SlotOf(play)) Mix_Volume(play.channel, MixVolume(volume));
}

bool Finished(const Play& play) {
    Slot* s = SlotOf(play);
    // An outdated handle counts as finished, which lets AudioSource drop it after the mixer has
    // closed.
    return !s || s->finished.load();
}

double MixedSeconds(const Play& play) {
    Slot* s = SlotOf(play);
    int rate = Audio::bytesPerSecond();
    if (!s || rate <= 0) return 0;
    // At 176400 bytes per second, 441000 mixed bytes give 2.5 s.
    return static_cast<double>(s->mixedBytes.load()) / rate;
}

}  // namespace platform::mixer
