#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ranking {

// A token bucket per client address: `burst` requests at once, refilled at `perSecond`.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double burst, double perSecond) : burst_(burst), perSecond_(perSecond) {}

    // Takes a token; when none is left returns false and the whole seconds until one is back.
    bool Take(const std::string& address, int* retryAfterSeconds, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double burst_, perSecond_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace ranking
