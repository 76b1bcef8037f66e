#pragma once
#include <cstdint>

namespace platform::mixer {

// One play on a lent mixer channel: the channel and the ticket that tells this play from later
// ones on the same channel. Empty when nothing plays.
struct Play {
    int channel = -1;
    uint64_t ticket = 0;
    explicit operator bool() const { return channel >= 0; }
};

}  // namespace platform::mixer
