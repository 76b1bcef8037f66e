// The reference Socket.IO server: prints "listening on <port>" once it serves (8791 unless told),
// then runs until SIGINT or SIGTERM.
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

const char* const kUsage =
    "usage: jellybox-socketio-server [--port N] [--ping-interval MS] [--ping-timeout MS] [--cert PEM --key "
    "PEM]\n"
    "A Socket.IO server (Engine.IO 3, websocket transport) on 127.0.0.1; port 0 picks a free port.\n"
    "It echoes [\"message\", data] and takes the commands {\"cmd\": \"disconnect\" | \"drop\" | \"ping\" | "
    "\"mute\"}.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SocketIoServer::Options options;
    options.port = 8791;
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        bool number = *v && !*end && n >= 0 && n <= 86'400'000;
        if (a == "--port" && number && n <= 65535)
            options.port = static_cast<int>(n);
        else if (a == "--ping-interval" && number && n > 0)
            options.pingInterval = static_cast<int>(n);
        else if (a == "--ping-timeout" && number && n > 0)
            options.pingTimeout = static_cast<int>(n);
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
