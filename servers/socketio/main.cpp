// The reference Socket.IO server: prints "listening on <port>" once it serves, then runs until
// SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "servers/socketio/SocketIoServer.h"

namespace {

SocketIoServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->Stop();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: socketio_server [--port N] [--ping-interval MS] [--ping-timeout MS] "
                 "[--cert PEM --key PEM]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SocketIoServer::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        if (a == "--port")
            options.port = std::atoi(v);
        else if (a == "--ping-interval")
            options.pingInterval = std::atoi(v);
        else if (a == "--ping-timeout")
            options.pingTimeout = std::atoi(v);
        else if (a == "--cert")
            options.certFile = v;
        else if (a == "--key")
            options.keyFile = v;
        else
            return Usage();
    }
    SocketIoServer server(options);
    if (!server.running()) {
        std::fprintf(stderr, "socketio_server: cannot listen on port %d\n", options.port);
        return 1;
    }
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("listening on %d\n", server.port());
    std::fflush(stdout);
    server.Run();
    return 0;
}
