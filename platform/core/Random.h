#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The one source of randomness; seed it for reproducible games.
class Random {
public:
    static void Seed(uint64_t seed);
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
    static float value();                                  // [0, 1]
    static std::mt19937_64& engine();
};

}  // namespace platform
