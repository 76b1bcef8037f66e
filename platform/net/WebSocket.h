#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace detail {
struct WebSocketLink;
}

// One client connection over ws:// or wss://, served by libwebsockets on the service thread that
// all connections of the process share (it runs until the process ends). Nothing here blocks the caller:
// Connect and Close only ask the service thread, and what happens comes back from Poll() on the caller's
// thread, in order. wss:// always verifies the peer's certificate chain and host name (against the system's
// trust store, or only the CA file when one is given). A message longer than the cap, or a frame that cannot
// be read, ends the connection with an error. One owning thread (the frame thread) calls everything; the
// destructor only asks for a close, which the service thread finishes.
class WebSocket {
public:
    struct Options {
        std::string caFile;                 // PEM of the trusted CAs; empty: the system's
        size_t maxMessageBytes = 1u << 20;  // a longer message is refused
    };
    struct Event {
        enum class Kind { Open, Message, Error, Close };
        Kind kind;
        std::string data;  // the message, or the error's text
    };

    WebSocket();
    explicit WebSocket(Options options);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting to url (ws://host[:port]/path or wss://...). A connection open or on
    // its way is closed first. A bad address ends as an Error event.
    void Connect(const std::string& url);
    // Starts a normal close; a Close event follows when it was open or connecting.
    void Close();
    bool IsOpen() const;
    bool IsConnecting() const;
    // Queues a text message; false (and nothing queued) when the connection is not open.
    bool Send(const std::string& text);
    // Events since the last call.
    std::vector<Event> Poll();

private:
    std::shared_ptr<detail::WebSocketLink> link_;
};

}  // namespace platform
