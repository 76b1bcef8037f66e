/*
 * Keeps at most one RankingService for the process, guarded by one mutex, and gives out its
 * address.
 */
#include "servers/ranking/EmbeddedService.h"

#include <memory>
#include <mutex>

#include "servers/ranking/RankingService.h"

namespace ranking {
namespace {
std::mutex mutex;
std::unique_ptr<RankingService> service;
std::string serviceStore;
}  // namespace

std::string StartEmbeddedService(const std::string& storeFile, int topCount,
                                 std::optional<uint64_t> nickNameSeed) {
    std::lock_guard lock(mutex);
    // The same file returns the running service even when topCount or the seed differs.
    if (service && serviceStore == storeFile) return service->url();
    // The old service goes before the new one starts, so after a failed start none is left and the
    // next call tries again.
    service.reset();
    RankingService::Options o;
    o.port = 0;
    o.store = "sqlite:" + storeFile;
    o.topCount = topCount;
    o.ratePerSecond = 0;  // one player on its own machine
    o.workers = 4;        // whose game has a few requests out at a time
    o.nickNameSeed = nickNameSeed;
    auto s = std::make_unique<RankingService>(o);
    if (!s->Start()) return {};
    service = std::move(s);
    serviceStore = storeFile;
    return service->url();
}

void StopEmbeddedService() {
    std::lock_guard lock(mutex);
    service.reset();
    serviceStore.clear();
}

}  // namespace ranking
