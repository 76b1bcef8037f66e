#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace ranking {

// The service a game runs for itself: one per process on a free loopback port, its boards in
// `storeFile` (SQLite; ":memory:" keeps them in memory). Asking again with the same file gives
// the running one; another file replaces it. With a seed, its nicknames follow from it. The base
// address, empty when it cannot start.
std::string StartEmbeddedService(const std::string& storeFile, int topCount,
                                 std::optional<uint64_t> nickNameSeed = std::nullopt);
// Stops it (tests; the process stops it on exit).
void StopEmbeddedService();

}  // namespace ranking
