/*
 * Runs a small Engine.IO 3 websocket server on a libwebsockets event loop, echoing events and
 * obeying test commands sent by the client. libwebsockets reports each event to one static
 * callback, which finds the server through the context's user pointer and the client through a
 * per-connection Session. Received fragments are joined into a whole message and handed to Packet,
 * which queues its replies. Replies leave later, one for each writeable callback, so nothing is
 * written from the receive path. Handlers end a connection by returning false or -1.
 */
#include "servers/socketio/SocketIoServer.h"

#include <libwebsockets.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>
#include <random>

namespace {

constexpr size_t kMaxMessage = 1u << 20;

// State of one connection: `rx` gathers the fragments of the message being received, and `out`
// holds whole packets waiting for the socket to become writeable.
struct Session {
    std::string rx;
    std::deque<std::string> out;
    bool closeAfterSend = false;
    bool pingSent = false;
    bool muted = false;
};

// Twenty hex digits, 80 random bits. The generator is seeded once and shared by all sessions.
std::string NewSid() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string sid;
    for (int i = 0; i < 20; ++i) sid += digits[random() % 16];
    return sid;
}

}  // namespace

// Callbacks run inside lws_service on the thread that called Run, so sessions need no lock; `stop`
// is atomic because Stop may come from elsewhere.
struct SocketIoServer::Impl {
    Options options;
    lws_context* context = nullptr;
    int port = 0;
    std::atomic<bool> stop{false};
    static const lws_protocols kProtocols[2];

    void Queue(lws* wsi, Session& s, std::string text) {
        if (s.muted) return;
        s.out.push_back(std::move(text));
        lws_callback_on_writable(wsi);
    }
    // Restarts the connection's silence timer, replacing the pending one. The options are in
    // milliseconds and the timer in microseconds: the defaults give 45000 ms, or 45000000 us.
    void Heard(lws* wsi, const Session& s) {
        if (!s.muted)
            lws_set_timer_usecs(wsi,
                                static_cast<lws_usec_t>(options.pingInterval + options.pingTimeout) * 1000);
    }

    // false: drop the connection.
    bool Packet(lws* wsi, Session& s, const std::string& text) {
        if (s.muted) return true;
        Heard(wsi, s);
        if (text.empty()) return false;
        switch (text[0]) {
            // The rest of a ping goes back with the pong, so "2probe" is answered "3probe".
            case '2': Queue(wsi, s, "3" + text.substr(1)); return true;
            case '3':
                if (!s.pingSent) return false;  // a pong nobody asked for
                s.pingSent = false;
                Queue(wsi, s, R"(42["message",{"pong":true}])");
                return true;
            case '1': return false;
            case '4': break;
            default: return true;
        }
        if (text == "41") return false;
        if (text.rfind("42", 0) != 0) return true;
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // array: the event is ignored and the connection stays open.
        nlohmann::json event = nlohmann::json::parse(text.substr(2), nullptr, false);
        if (!event.is_array() || event.empty()) return true;
        if (event.size() >= 2 && event[1].is_object() && event[1].contains("cmd")) {
            // A `cmd` that is not a string becomes empty and matches no command. Like an unknown
            // command, it is swallowed without an echo.
            std::string cmd = event[1]["cmd"].is_string() ? event[1]["cmd"].get<std::string>() : "";
            if (cmd == "disconnect") {
                Queue(wsi, s, "41");
                // The close must wait until "41" has been written, so the writeable handler
                // performs it once the queue is empty.
                s.closeAfterSend = true;
            } else if (cmd == "drop") {
                ::shutdown(lws_get_socket_fd(wsi), SHUT_RDWR);
            } else if (cmd == "ping") {
                // Set before the client can answer, since Packet drops a pong that arrives while
                // this is false. One ping permits one pong.
                s.pingSent = true;
                Queue(wsi, s, "2");
            } else if (cmd == "mute") {
                // Packets queued earlier still go out; only new ones are discarded.
                s.muted = true;
            }
            return true;
        }
        Queue(wsi, s, text);
        return true;
    }

    static bool IsEngineIo3(lws* wsi) {
        char uri[256] = {}, buf[64] = {};
        if (lws_hdr_copy(wsi, uri, sizeof uri, WSI_TOKEN_GET_URI) <= 0) return false;
        std::string path = uri;
        if (path != "/socket.io/" && path != "/socket.io") return false;
        // Both lookups share `buf`, so the EIO value must be compared before the transport is read
        // over it.
        const char* eio = lws_get_urlarg_by_name(wsi, "EIO=", buf, sizeof buf);
        if (!eio || std::strcmp(eio, "3") != 0) return false;
        const char* transport = lws_get_urlarg_by_name(wsi, "transport=", buf, sizeof buf);
        return transport && std::strcmp(transport, "websocket") == 0;
    }

    // The per-connection memory holds just a pointer, because libwebsockets hands out raw bytes
    // and runs no constructors. Some callbacks come without a connection, so both the slot and the
    // session may be null here.
    static int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
        lws_context* context = lws_get_context(wsi);
        Impl* self = context ? static_cast<Impl*>(lws_context_user(context)) : nullptr;
        Session** slot = static_cast<Session**>(user);
        Session* s = slot ? *slot : nullptr;
        switch (reason) {
            // Nonzero refuses the handshake, before any Session exists.
            case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION: return IsEngineIo3(wsi) ? 0 : 1;
            case LWS_CALLBACK_ESTABLISHED: {
                *slot = new Session;
                nlohmann::json open{{"sid", NewSid()},
                                    {"upgrades", nlohmann::json::array()},
                                    {"pingInterval", self->options.pingInterval},
                                    {"pingTimeout", self->options.pingTimeout}};
                self->Queue(wsi, **slot, "0" + open.dump());
                self->Queue(wsi, **slot, "40");
                self->Heard(wsi, **slot);
                break;
            }
            case LWS_CALLBACK_RECEIVE:
                if (!s) return -1;
                // Checked before appending, so a message sent in many fragments can't grow `rx`
                // past 1 MiB.
                if (s->rx.size() + len > kMaxMessage) return -1;
                s->rx.append(static_cast<const char*>(in), len);
                // A message may arrive in several pieces, both as websocket fragments and as parts
                // of one frame. It is complete only when the last fragment has no payload left.
                if (lws_is_final_fragment(wsi) && !lws_remaining_packet_payload(wsi)) {
                    std::string text = std::move(s->rx);
                    s->rx.clear();
                    if (!self->Packet(wsi, *s, text)) return -1;
                }
                break;
            case LWS_CALLBACK_SERVER_WRITEABLE: {
                if (!s) return -1;
                if (s->out.empty()) {
                    if (s->closeAfterSend) {
                        lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
                        return -1;
                    }
                    break;
                }
                std::string text = std::move(s->out.front());
                s->out.pop_front();
                // lws_write puts the frame header in the LWS_PRE bytes in front of the payload, so
                // the buffer must reserve them.
                std::vector<unsigned char> buffer(LWS_PRE + text.size());
                std::memcpy(buffer.data() + LWS_PRE, text.data(), text.size());
                if (lws_write(wsi, buffer.data() + LWS_PRE, text.size(), LWS_WRITE_TEXT) <
                    static_cast<int>(text.size()))
                    return -1;
                // Asks for another turn while packets remain. With `closeAfterSend` set, one more
                // turn comes after the last packet, finds the queue empty and closes.
                if (!s->out.empty() || s->closeAfterSend) lws_callback_on_writable(wsi);
                break;
            }
            case LWS_CALLBACK_TIMER:  // nothing heard for pingInterval + pingTimeout
                return s && s->muted ? 0 : -1;
            case LWS_CALLBACK_CLOSED:
                // Frees what the established callback allocated; deleting a null session does
                // nothing.
                delete s;
                if (slot) *slot = nullptr;
                break;
            case LWS_CALLBACK_EVENT_WAIT_CANCELLED: break;
            default: break;
        }
        return 0;
    }
};

const lws_protocols SocketIoServer::Impl::kProtocols[2] = {
    {"socketio", SocketIoServer::Impl::Callback, sizeof(Session*), 4096, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

SocketIoServer::SocketIoServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    lws_set_log_level(LLL_ERR, nullptr);
    // libwebsockets keeps pointers to the protocol table and to Impl, so the table is static and
    // Impl lives on the heap, outliving the context that the destructor destroys.
    lws_context_creation_info info{};
    info.port = impl_->options.port;
    info.iface = "127.0.0.1";
    info.protocols = Impl::kProtocols;
    info.user = impl_.get();
    info.gid = -1;
    info.uid = -1;
    bool tls = !impl_->options.certFile.empty() && !impl_->options.keyFile.empty();
    if (tls) {
        info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        info.ssl_cert_filepath = impl_->options.certFile.c_str();
        info.ssl_private_key_filepath = impl_->options.keyFile.c_str();
    }
    impl_->context = lws_create_context(&info);
    // The port is read back because a requested 0 is replaced by the one the system picked. If
    // creation failed it stays 0, and running() is false.
    if (impl_->context)
        impl_->port = lws_get_vhost_listen_port(lws_get_vhost_by_name(impl_->context, "default"));
}

SocketIoServer::~SocketIoServer() {
    if (impl_->context) lws_context_destroy(impl_->context);
}

bool SocketIoServer::running() const { return impl_->context && impl_->port > 0; }
int SocketIoServer::port() const { return impl_->port; }

void SocketIoServer::Run() {
    while (!impl_->stop && running()) lws_service(impl_->context, 0);
}

void SocketIoServer::Stop() {
    // The flag is set before the wake-up, so that Run sees it when lws_service returns. It is not
    // cleared again, so a later Run returns at once.
    impl_->stop = true;
    if (impl_->context) lws_cancel_service(impl_->context);
}
