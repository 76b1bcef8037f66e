#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "servers/common/LoopbackServer.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace content_server {

// Serves the files of a folder (catalogs, their hash files, bundles) by GET, each with its length.
// For trying a client against a poor network, a path can be given faults: its first N requests fail
// (500, or a connection dropped after the headers), it answers slowly, it stalls after half of the
// body, or it is missing (404). GET /_counts lists the requests received per path.
class ContentServer {
public:
    struct Fault {
        int failFirst = 0;     // these many first requests fail
        bool dropped = false;  // ...by cutting the connection instead of a 500
        int slowMs = 0;        // spread the body over this long
        int stallFirst = 0;    // these many first requests send half of the body and then nothing
        bool missing = false;  // always 404
    };
    struct Options {
        std::string root;  // the folder served
        std::string host = "127.0.0.1";
        int port = 8790;                      // 0 picks a free port
        std::map<std::string, Fault> faults;  // by request path ("/catalog.json")
    };

    explicit ContentServer(Options options);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds and starts serving on a thread of its own; the bound port, or -1 when it cannot bind.
    int Start();
    // Stops, cutting short any stalled or slow answer.
    void Stop();
    std::string baseUrl() const;  // "http://host:port/"

private:
    void Serve(const httplib::Request& req, httplib::Response& res);
    void Counts(const httplib::Request& req, httplib::Response& res);
    // Waits up to `ms`; false once the server stops.
    bool Sleep(int ms);

    Options options_;
    servers::LoopbackServer http_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, int> counts_;
};

}  // namespace content_server
