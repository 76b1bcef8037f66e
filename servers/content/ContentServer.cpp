/*
 * Answers GET requests with files from options_.root and can misbehave on purpose per path. Start
 * adds the routes and listens; a request for a file reaches Serve, which counts it, looks up its
 * fault, finds the file through FileFor and gives httplib a provider that sends the body after
 * Serve has returned. Slow and stalled providers wait in Sleep, which Stop wakes through stopping_
 * and stopped_. mutex_ guards counts_ and stopping_.
 */
#include "servers/content/ContentServer.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace content_server {
namespace {

// The file under `root` a request path names, or empty when the path could leave the folder
// ("..", empty parts, backslashes) or names nothing there.
std::string FileFor(const std::string& root, const std::string& path) {
    if (path.size() < 2 || path[0] != '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return {};
    std::string rel = path.substr(1);
    // The bound is <= so that a trailing slash is seen: "a/" ends with an empty part at start 2
    // and is refused.
    for (size_t start = 0; start <= rel.size();) {
        size_t end = std::min(rel.find('/', start), rel.size());
        std::string part = rel.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        start = end + 1;
    }
    std::error_code ec;
    fs::path base = fs::canonical(root, ec);
    if (ec) return {};
    fs::path file = fs::canonical(base / rel, ec);
    if (ec || !fs::is_regular_file(file, ec)) return {};
    // Compares whole path components after links are resolved: for the root /srv/data,
    // /srv/database/x differs at the last name of the root, so it does not pass as inside.
    auto [b, f] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    return b == base.end() ? file.string() : std::string();  // not through a link out
}

std::string ContentType(const std::string& path) {
    if (path.ends_with(".json")) return "application/json";
    if (path.ends_with(".hash")) return "text/plain";
    return "application/octet-stream";
}

}  // namespace

ContentServer::ContentServer(Options options) : options_(std::move(options)) {}

ContentServer::~ContentServer() { Stop(); }

int ContentServer::Start() {
    http_.http().Get("/_counts",
                     [this](const httplib::Request& req, httplib::Response& res) { Counts(req, res); });
    // Routes are tried in the order they were added, so the catch-all has to come after /_counts.
    http_.http().Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    return http_.Listen(options_.host, options_.port);
}

void ContentServer::Stop() {
    {
        // stopping_ changes under the mutex so that no Sleep misses it between its check and its
        // wait. http_.Stop comes last, or it could wait on a stalled answer.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    http_.Stop();
}

std::string ContentServer::baseUrl() const {
    return "http://" + options_.host + ":" + std::to_string(http_.port()) + "/";
}

bool ContentServer::Sleep(int ms) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void ContentServer::Counts(const httplib::Request&, httplib::Response& res) {
    nlohmann::json out = nlohmann::json::object();
    {
        std::lock_guard lock(mutex_);
        for (auto& [path, n] : counts_) out[path] = n;
    }
    res.set_content(out.dump(), "application/json");
}

void ContentServer::Serve(const httplib::Request& req, httplib::Response& res) {
    Fault fault;
    int seen = 0;
    {
        std::lock_guard lock(mutex_);
        // Gives how many requests came before this one: with failFirst 2, seen is 0 and 1 for the
        // failing ones and 2 for the first good one. Requests answered 404 count too.
        seen = counts_[req.path]++;
        if (auto it = options_.faults.find(req.path); it != options_.faults.end()) fault = it->second;
    }
    std::string file = fault.missing ? std::string() : FileFor(options_.root, req.path);
    if (file.empty()) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // Shared, because the provider below still reads the body after this method has returned.
    auto body = std::make_shared<std::string>(s.str());
    bool failing = seen < fault.failFirst;
    if (failing && !fault.dropped) {
        res.status = 500;
        res.set_content("failing on purpose", "text/plain");
        return;
    }
    bool dropped = failing;
    bool stall = seen < fault.stallFirst;
    int slowMs = fault.slowMs;
    res.set_content_provider(
        body->size(), ContentType(req.path),
        [this, body, dropped, stall, slowMs](size_t offset, size_t length, httplib::DataSink& sink) {
            if (dropped) return false;  // the headers went out; the body never comes
            if (stall) {
                if (offset == 0) sink.write(body->data(), body->size() / 2);
                while (Sleep(50) && sink.is_writable()) {
                }
                return false;
            }
            // With 1600 bytes and slowMs 800, each call waits 50 ms and sends 100 bytes, 16 calls
            // in all. max keeps a body under 16 bytes from being cut into empty pieces.
            size_t piece = slowMs > 0 ? std::max<size_t>(1, body->size() / 16) : length;
            size_t n = std::min(piece, length);
            if (slowMs > 0 && !Sleep(slowMs / 16)) return false;
            return sink.write(body->data() + offset, n);
        });
}

}  // namespace content_server
