// The reference Socket.IO server: prints "listening on <port>" once it serves (8791 unless told),
// then runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <string>

#include "servers/common/CommandLine.h"
#include "servers/socketio/SocketIoServer.h"

namespace {

// A signal handler takes only the signal number, so it reaches the server through this pointer. It
// stays null until main has a server that is listening.
SocketIoServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->Stop();
}

}  // namespace

int main(int argc, char** argv) {
    SocketIoServer::Options options;
    options.port = 8791;
    servers::CommandLine line(
        argv[0], {"[--port N] [--ping-interval MS] [--ping-timeout MS] [--cert PEM --key PEM]"},
        "A Socket.IO server (Engine.IO 3, websocket transport) on 127.0.0.1; port 0 picks a free port.\n"
        "It echoes [\"message\", data] and takes the commands {\"cmd\": \"disconnect\" | \"drop\" | \"ping\" "
        "| "
        "\"mute\"}.\n");
    line.Whole("--port", options.port, 0, 65535)
        .Whole("--ping-interval", options.pingInterval, 1, 86'400'000)
        .Whole("--ping-timeout", options.pingTimeout, 1, 86'400'000)
        .Text("--cert", options.certFile)
        .Text("--key", options.keyFile);
    if (auto status = line.Parse(argc, argv)) return *status;
    SocketIoServer server(options);
    if (!server.running()) {
        std::fprintf(stderr, "%s: cannot listen on port %d\n", line.program().c_str(), options.port);
        return 1;
    }
    // Set before the handlers go in, so a signal that reaches OnSignal finds a server to stop.
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Asks the server for its port, since options.port may be 0 for a free one.
    std::printf("listening on %d\n", server.port());
    // Output to a pipe is buffered in blocks, so without the flush a waiting parent would not see
    // the line while Run blocks.
    std::fflush(stdout);
    server.Run();
    return 0;
}
