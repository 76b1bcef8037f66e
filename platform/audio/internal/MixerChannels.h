#pragma once
// Internal to platform/audio: the 32 mixer channels and what the mixer thread reports about
// them. A channel is lent to one play at a time, identified by a ticket; the mixer's callbacks
// only set flags and counters here, which the frame thread reads.
#include "platform/audio/MixerPlay.h"

struct Mix_Chunk;

namespace platform::mixer {

// Starts a chunk on a free channel at a volume of 0..1; an empty Play when every channel is lent.
Play Start(Mix_Chunk* chunk, bool loop, float volume);
void Stop(Play& play);  // halts and gives the channel back; empties play
void Pause(const Play& play);
void Resume(const Play& play);
void SetVolume(const Play& play, float volume);
// True once the mixer has finished the play (a looping play never finishes by itself).
bool Finished(const Play& play);
// Seconds of the play mixed so far, across loops.
double MixedSeconds(const Play& play);

// Called by Audio::Open / Close.
void Attach();
void Detach();

}  // namespace platform::mixer
