#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib
namespace servers {
class LoopbackServer;
}  // namespace servers

namespace ranking {

class RankingStore;
class RateLimiter;

// The ranking service over HTTP with JSON bodies:
//   POST /nickname/generate/<game>        {"nationCode"} -> a new unique nickname and its secret
//   PUT  /ranking/simple/myscore/<game>   {"nickName","nationCode","gameLevel","gameScore"}
//   POST /ranking/simple/top/list/<game>  {"nickName","nationCode","gameLevel"}
//                                         -> {"rankingList":[...],"myRanking":n}
//   GET  /geo                             -> {"countryCode"}
// <game> is 32 lower-case hex digits. A score needs "Authorization: Bearer <secret>" of its
// nickname unless the service runs in compatibility mode. Errors answer
// {"result":"error","error":status,"message":text}. Serves on threads of its own; a list reuses
// its board's serialised top rows while the store's top version stays the same.
class RankingService {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 8792;  // 0 picks a free port
        std::string store = "sqlite:ranking.db";
        // The dummy-fill and reset routes, only on a loopback host.
        bool developer = false;
        // Scores are taken without the nickname's secret, as older clients send them.
        bool compat = false;
        int topCount = 100;
        size_t maxBodyBytes = 4096;
        double rateBurst = 60;      // requests at once per client address
        double ratePerSecond = 20;  // refill; 0 turns the limit off
        int retryAfterSeconds = 5;  // told to clients while the store is down
        std::string geoCountry = "US";
        // Nicknames follow from this seed (a game replayed by its seed meets the same names);
        // unset, from the kernel's generator. Secrets always come from the kernel.
        std::optional<uint64_t> nickNameSeed;
        // Requests served at once: each holds a thread while the store answers, and a kept-alive
        // connection holds one until it has been idle for a second.
        int workers = 64;
    };

    explicit RankingService(Options options);
    ~RankingService();
    RankingService(const RankingService&) = delete;
    RankingService& operator=(const RankingService&) = delete;

    // Opens the store, binds and starts serving: the bound port, or why it cannot.
    platform::Result<int> Start();
    void Stop();
    std::string url() const;  // "http://host:port"

private:
    struct Call;
    struct Tops;
    void Handle(const httplib::Request& req, httplib::Response& res);
    void CreateNickName(Call& call);
    void NewScore(Call& call);
    void TopList(Call& call);
    void DummyFill(Call& call);
    void ResetBoard(Call& call);
    std::string NewNickName();

    Options options_;
    std::unique_ptr<RankingStore> store_;
    std::unique_ptr<RateLimiter> limiter_;
    std::unique_ptr<servers::LoopbackServer> server_;
    std::unique_ptr<Tops> tops_;
    struct Names;
    std::unique_ptr<Names> names_;
};

// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

}  // namespace ranking
