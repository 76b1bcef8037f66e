#include "servers/common/LoopbackServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

namespace servers {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    server_->set_keep_alive_max_count(1);
}

LoopbackServer::~LoopbackServer() { Stop(); }

int LoopbackServer::Listen(const std::string& host, int port) {
    // The library listens with a queue of five connections: clients that reconnect together
    // overflow it and wait out the kernel's retries, seconds. The socket is listened on again with
    // the system's longest queue once it is bound.
    server_->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        socket_ = sock;
    });
    if (port == 0)
        port_ = server_->bind_to_any_port(host);
    else
        port_ = server_->bind_to_port(host, port) ? port : -1;
    if (port_ < 0) return -1;
    if (socket_ >= 0) ::listen(socket_, SOMAXCONN);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be missed and leave it serving: wait for it.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void LoopbackServer::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace servers
