/*
 * Answers HTTP or HTTPS requests from a table of handlers and keeps a record of what came in. The
 * constructor binds a port and starts a thread that listens; Serve() then logs each request, looks
 * up its path and turns the handler's answer into a reply, which may be delayed or stalled. One
 * mutex guards the routes, the record and the stop flag, since the test and the handlers run on
 * different threads. Stopping wakes sleeping answers before it joins the thread.
 */
#include "tests/support/LocalHttpServer.h"

#include "tests/support/TestCertificates.h"

#include <httplib.h>
#include <stdlib.h>
#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

// Gives the first match when a name occurs more than once.
std::string LocalHttpServer::Request::header(const std::string& name) const {
    for (auto& [n, v] : headers)
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    return {};
}

struct LocalHttpServer::Impl {
    bool tls = false;
    std::string folder, certFile, keyFile;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Handler> routes;
    std::vector<Request> received;

    // Sleeps up to `seconds`, less when the server stops.
    void Wait(double seconds) {
        std::unique_lock lock(mutex);
        // The lock is released during the sleep, so other requests are still served. The predicate
        // ends the wait at once if the server is already stopping.
        wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    void Serve(const httplib::Request& in, httplib::Response& out) {
        Request r{in.method, in.path, in.body, in.target, {}};
        for (auto& [n, v] : in.headers) r.headers.emplace_back(n, v);
        // Copied under the lock but called outside it, so a handler may itself call Route() or
        // requests() without a deadlock.
        Handler handler;
        {
            std::lock_guard lock(mutex);
            received.push_back(r);
            auto it = routes.find(in.path);
            if (it != routes.end()) handler = it->second;
        }
        Response answer;
        if (handler)
            answer = handler(r);
        else
            answer.status = 404, answer.body = "no route";
        if (answer.delaySeconds > 0) Wait(answer.delaySeconds);
        out.status = answer.status;
        for (auto& [n, v] : answer.headers) out.set_header(n, v);
        if (!answer.stall) {
            out.set_content(answer.body, answer.contentType);
            return;
        }
        // Integer division: a body of 7 bytes sends 3.
        std::string first = answer.body.substr(0, answer.body.size() / 2);
        // The provider runs after Serve() has returned, so it holds its own copy of the half body.
        out.set_chunked_content_provider(answer.contentType,
                                         [this, first](size_t offset, httplib::DataSink& sink) {
                                             // The call at offset 0 sends the half. The next comes
                                             // with a larger offset, waits up to 30 seconds or
                                             // until the stop, and returns false to break off the
                                             // reply.
                                             if (offset == 0) return sink.write(first.data(), first.size());
                                             Wait(30);
                                             return false;
                                         });
    }
};

LocalHttpServer::LocalHttpServer(bool tls) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.tls = tls;
    if (tls) {
        char tmpl[] = "/tmp/local-https-XXXXXX";
        // mkdtemp writes the chosen name into the array, so it cannot be a string literal.
        s.folder = mkdtemp(tmpl);
        TestCertificates::Pair pair = TestCertificates(s.folder).Issue("server", "127.0.0.1", true);
        s.certFile = pair.certFile;
        s.keyFile = pair.keyFile;
        s.server = std::make_unique<httplib::SSLServer>(s.certFile.c_str(), s.keyFile.c_str());
    } else {
        s.server = std::make_unique<httplib::Server>();
    }
    if (!s.server->is_valid()) throw std::runtime_error("cannot set up the test server");
    // One request a connection, so that stopping never waits on an idle keep-alive.
    s.server->set_keep_alive_max_count(1);
    auto serve = [&s](const httplib::Request& in, httplib::Response& out) { s.Serve(in, out); };
    // The patterns match any path; the real lookup is in Serve(), so routes can be added while the
    // server runs.
    s.server->Get(".*", serve);
    s.server->Post(".*", serve);
    s.server->Put(".*", serve);
    s.server->Patch(".*", serve);
    s.server->Delete(".*", serve);
    // Bound before the thread starts, so the port is fixed from here on and is read without the
    // lock.
    s.port = s.server->bind_to_any_port("127.0.0.1");
    if (s.port <= 0) throw std::runtime_error("cannot bind the test server");
    s.thread = std::thread([&s] { s.server->listen_after_bind(); });
    while (!s.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    Stop();
    if (!impl_->folder.empty()) std::filesystem::remove_all(impl_->folder);
}

void LocalHttpServer::Stop() {
    Impl& s = *impl_;
    {
        std::lock_guard lock(s.mutex);
        // Set under the lock, so a waiter cannot test the flag, miss the notify and sleep on.
        s.stopping = true;
    }
    s.wake.notify_all();
    // Lets Stop() be called twice, as when the destructor follows an explicit call.
    if (s.thread.joinable()) {
        s.server->stop();
        s.thread.join();
    }
}

void LocalHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    // Replaces an earlier handler for the same path.
    impl_->routes[path] = std::move(handler);
}

int LocalHttpServer::port() const { return impl_->port; }

std::string LocalHttpServer::url(const std::string& path) const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port) + path;
}

const std::string& LocalHttpServer::certificateFile() const { return impl_->certFile; }

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

}  // namespace testing_support
