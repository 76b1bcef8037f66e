#pragma once
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}  // namespace httplib

namespace servers {

// An HTTP server on a thread of its own, for the reference services: add the routes to http(),
// then Listen. One request a connection, so a client's idle kept-alive connection holds no worker.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& http() { return *server_; }
    // Binds (port 0 picks a free one) and serves; the bound port, or -1 when it cannot bind.
    int Listen(const std::string& host, int port);
    // Stops serving and waits for the thread; answers still running are cut short by their owner.
    void Stop();
    int port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    int socket_ = -1;  // the listening socket, once bound
};

}  // namespace servers
