#pragma once
#include <memory>
#include <string>

// A Socket.IO server for tests and for developers: Engine.IO protocol 3 over the websocket
// transport at "/socket.io/?EIO=3&transport=websocket", on libwebsockets, on 127.0.0.1.
//
// Each client gets the open packet and, at once, the connect packet "40". It answers the
// client's pings, drops a client from which nothing came for pingInterval + pingTimeout, and
// drops one that sends a pong it was not asked for. An event ["message", data] is echoed back,
// unless data is a command object {"cmd": ...}:
//   "disconnect"  the server's disconnect "41", then a normal close
//   "drop"        the connection is cut without a close frame
//   "ping"        the server pings ("2"); the client's pong is answered with ["message",{"pong":true}]
//   "mute"        from now on nothing is answered or sent, and nobody is dropped
class SocketIoServer {
public:
    struct Options {
        int port = 0;              // 0: the system picks one
        int pingInterval = 25000;  // milliseconds, told to the client in the open packet
        int pingTimeout = 20000;
        std::string certFile, keyFile;  // PEM; both set: TLS (wss://)
    };

    explicit SocketIoServer(Options options);
    ~SocketIoServer();
    SocketIoServer(const SocketIoServer&) = delete;
    SocketIoServer& operator=(const SocketIoServer&) = delete;

    bool running() const;
    int port() const;
    // Serves on the calling thread until Stop() is called (from any thread or a signal handler).
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
