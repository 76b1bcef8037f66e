#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "servers/common/LoopbackServer.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace log_collector {

// A log collector for developers and tests. POST /v2/store takes a JSON array of entries
// (projectName, projectVersion, logLevel, body, callstack); GET /v2/entries lists what was
// stored. When a token is set, every request must carry it in the "Token" header. Serves on a
// thread of its own, on 127.0.0.1 unless told otherwise.
class LogCollector {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 8787;                     // 0 picks a free port
        std::string token;                   // empty: none is asked for
        std::chrono::milliseconds delay{0};  // answer this late, to play a slow collector
        size_t maxBodyBytes = 1 << 20;
        // Each POST to the store as received, one call at a time on a server thread: status, accept,
        // contentType, tokenAccepted (never the token), raw (the body) and the entries stored.
        std::function<void(const nlohmann::json& request)> onRequest;
    };

    explicit LogCollector(Options options);
    ~LogCollector();
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    // Binds and starts serving; the bound port, or -1 when it cannot bind.
    int Start();
    void Stop();
    std::string storeUrl() const;

private:
    void Store(const httplib::Request& req, httplib::Response& res);
    void List(const httplib::Request& req, httplib::Response& res);
    bool Authorized(const httplib::Request& req) const;

    Options options_;
    servers::LoopbackServer http_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    nlohmann::json entries_ = nlohmann::json::array();
};

}  // namespace log_collector
