/*
 * Limits requests by address with buckets under one mutex, refilled from the elapsed time when a
 * request arrives, so no timer is needed.
 */
#include "servers/ranking/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace ranking {

bool RateLimiter::Take(const std::string& address, int* retryAfterSeconds, Clock::time_point now) {
    if (perSecond_ <= 0) return true;
    std::lock_guard lock(mutex_);
    // Full buckets say nothing a new one would not: drop them so the table stays small.
    if (buckets_.size() > 100000)
        std::erase_if(buckets_, [&](const auto& kv) {
            return kv.second.tokens +
                       std::chrono::duration<double>(now - kv.second.at).count() * perSecond_ >=
                   burst_;
        });
    auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& b = it->second;
    // The default now is read before the lock is held, so it can precede b.at; clamping at zero
    // keeps that from draining tokens.
    double elapsed = std::chrono::duration<double>(now - b.at).count();
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
    b.at = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    *retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perSecond_)));
    return false;
}

}  // namespace ranking
