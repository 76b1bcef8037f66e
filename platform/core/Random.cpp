/*
 * Draws from one shared engine, seeded from the system's random device on first use until Seed
 * restarts the sequence.
 */
#include "platform/core/Random.h"

namespace platform {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e(std::random_device{}());
    return e;
}

void Random::Seed(uint64_t seed) { engine().seed(seed); }

float Random::Range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // Closed range: the upper end is reachable.
    double u = static_cast<double>(engine()()) / static_cast<double>(std::mt19937_64::max());
    return static_cast<float>(lo + (hi - lo) * u);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine());
}

float Random::value() { return Range(0.f, 1.f); }

}  // namespace platform
