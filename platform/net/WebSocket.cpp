#include "platform/net/WebSocket.h"

#include <libwebsockets.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {
namespace detail {

struct WebSocketLink {
    enum class State { Idle, Connecting, Open };

    WebSocket::Options options;
    lws_context* context = nullptr;
    std::thread thread;
    std::atomic<bool> finished{false};

    // Guards everything below; recursive because lws calls back from inside its own calls.
    mutable std::recursive_mutex mutex;
    State state = State::Idle;
    bool quit = false;
    std::optional<std::string> connectTo;
    bool closeAsked = false;
    std::deque<std::string> outgoing;
    std::deque<WebSocket::Event> events;
    // The current connection; callbacks of an older one only close it.
    uint64_t currentId = 0;
    lws* wsi = nullptr;
    bool ended = true;
    std::string rx;
    // Address parts, alive while connect_via_info reads them.
    std::string host, path, hostHeader;

    void Push(WebSocket::Event::Kind kind, std::string data = {}) {
        events.push_back({kind, std::move(data)});
    }
    // The current connection is over: told once, by the first of error, close or teardown.
    void End(WebSocket::Event::Kind kind, std::string data = {}) {
        if (ended) return;
        ended = true;
        state = State::Idle;
        wsi = nullptr;
        rx.clear();
        outgoing.clear();
        Push(kind, std::move(data));
    }
};

}  // namespace detail

namespace {

using Link = detail::WebSocketLink;
using Kind = WebSocket::Event::Kind;

uint64_t IdOf(lws* wsi) { return reinterpret_cast<uintptr_t>(lws_get_opaque_user_data(wsi)); }

// ws://host[:port][/path] or wss://...; false when it is not such an address.
bool ParseUrl(const std::string& url, bool& tls, std::string& host, int& port, std::string& path) {
    std::string rest;
    if (url.rfind("ws://", 0) == 0)
        tls = false, rest = url.substr(5);
    else if (url.rfind("wss://", 0) == 0)
        tls = true, rest = url.substr(6);
    else
        return false;
    size_t slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    path = slash == std::string::npos ? "/" : rest.substr(slash);
    port = tls ? 443 : 80;
    size_t colon = hostPort.rfind(':');
    size_t bracket = hostPort.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        std::string digits = hostPort.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        port = std::stoi(digits);
        hostPort = hostPort.substr(0, colon);
    }
    if (hostPort.size() > 2 && hostPort.front() == '[' && hostPort.back() == ']')
        hostPort = hostPort.substr(1, hostPort.size() - 2);
    host = hostPort;
    return !host.empty() && port > 0 && port < 65536 && host.find_first_of(" \r\n\t") == std::string::npos &&
           path.find_first_of(" \r\n\t") == std::string::npos;
}

// Service thread, lock held.
void StartConnect(Link& l, const std::string& url) {
    if (l.wsi) {
        lws_callback_on_writable(l.wsi);  // an older connection: closes at its next callback
        l.End(Kind::Close);
    }
    ++l.currentId;
    l.ended = false;
    l.closeAsked = false;
    l.state = Link::State::Connecting;
    bool tls = false;
    int port = 0;
    if (!ParseUrl(url, tls, l.host, port, l.path)) {
        l.End(Kind::Error, "not a WebSocket address: " + url);
        return;
    }
    l.hostHeader = l.host;
    lws_client_connect_info ci{};
    ci.context = l.context;
    ci.address = l.host.c_str();
    ci.port = port;
    ci.path = l.path.c_str();
    ci.host = l.hostHeader.c_str();
    ci.origin = l.hostHeader.c_str();
    ci.ssl_connection = tls ? LCCSCF_USE_SSL : 0;
    ci.local_protocol_name = "jellybox-ws";
    ci.opaque_user_data = reinterpret_cast<void*>(static_cast<uintptr_t>(l.currentId));
    ci.pwsi = &l.wsi;
    uint64_t id = l.currentId;
    if (!lws_client_connect_via_info(&ci) && l.currentId == id)
        l.End(Kind::Error, "cannot connect to " + url);
}

int Callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
    lws_context* context = lws_get_context(wsi);
    Link* l = context ? static_cast<Link*>(lws_context_user(context)) : nullptr;
    if (!l) return 0;
    std::lock_guard lock(l->mutex);
    bool current = wsi && IdOf(wsi) == l->currentId && !l->ended;
    switch (reason) {
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
            if (l->quit) break;
            if (l->connectTo) {
                std::string url = std::move(*l->connectTo);
                l->connectTo.reset();
                StartConnect(*l, url);
            }
            if (l->wsi && l->state == Link::State::Open && (l->closeAsked || !l->outgoing.empty()))
                lws_callback_on_writable(l->wsi);
            else if (l->wsi && l->closeAsked)
                lws_set_timeout(l->wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
            break;
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            if (!current) return -1;
            l->state = Link::State::Open;
            l->Push(Kind::Open);
            if (l->closeAsked || !l->outgoing.empty()) lws_callback_on_writable(wsi);
            break;
        case LWS_CALLBACK_CLIENT_RECEIVE:
            if (!current) return -1;
            if (l->rx.size() + len > l->options.maxMessageBytes) {
                l->End(Kind::Error,
                       "message larger than " + std::to_string(l->options.maxMessageBytes) + " bytes");
                return -1;
            }
            l->rx.append(static_cast<const char*>(in), len);
            if (lws_is_final_fragment(wsi) && !lws_remaining_packet_payload(wsi)) {
                l->Push(Kind::Message, std::move(l->rx));
                l->rx.clear();
            }
            break;
        case LWS_CALLBACK_CLIENT_WRITEABLE: {
            if (!current || l->closeAsked) {
                lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
                return -1;
            }
            if (l->outgoing.empty()) break;
            std::string text = std::move(l->outgoing.front());
            l->outgoing.pop_front();
            std::vector<unsigned char> buffer(LWS_PRE + text.size());
            std::memcpy(buffer.data() + LWS_PRE, text.data(), text.size());
            if (lws_write(wsi, buffer.data() + LWS_PRE, text.size(), LWS_WRITE_TEXT) <
                static_cast<int>(text.size())) {
                l->End(Kind::Error, "send failed");
                return -1;
            }
            if (!l->outgoing.empty()) lws_callback_on_writable(wsi);
            break;
        }
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            if (current)
                l->End(Kind::Error, in && len ? std::string(static_cast<const char*>(in),
                                                            strnlen(static_cast<const char*>(in), len))
                                    : in      ? std::string(static_cast<const char*>(in))
                                              : "connection failed");
            break;
        case LWS_CALLBACK_CLIENT_CLOSED:
            if (current) l->End(Kind::Close);
            break;
        case LWS_CALLBACK_WSI_DESTROY:
            if (current)
                l->End(l->state == Link::State::Open || l->closeAsked ? Kind::Close : Kind::Error,
                       l->state == Link::State::Open || l->closeAsked ? "" : "connection failed");
            if (l->wsi == wsi) l->wsi = nullptr;
            break;
        default: break;
    }
    return 0;
}

const lws_protocols kProtocols[] = {
    {"jellybox-ws", Callback, 0, 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

// Service threads of closed sockets finish on their own; they are joined here, never by the
// frame thread.
class Reaper {
public:
    static Reaper& Get() {
        static Reaper r;
        return r;
    }
    void Add(std::shared_ptr<Link> link) {
        std::lock_guard lock(mutex_);
        std::erase_if(links_, [](const std::shared_ptr<Link>& l) {
            if (!l->finished) return false;
            l->thread.join();
            return true;
        });
        links_.push_back(std::move(link));
    }
    ~Reaper() {
        for (auto& l : links_)
            if (l->thread.joinable()) l->thread.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<Link>> links_;
};

void Serve(std::shared_ptr<Link> l) {
    for (;;) {
        lws_service(l->context, 0);
        std::lock_guard lock(l->mutex);
        if (l->quit) break;
    }
    lws_context_destroy(l->context);
    l->context = nullptr;
    l->finished = true;
}

}  // namespace

WebSocket::WebSocket() : WebSocket(Options{}) {}

WebSocket::WebSocket(Options options) : link_(std::make_shared<Link>()) {
    link_->options = std::move(options);
}

WebSocket::~WebSocket() {
    if (!link_->thread.joinable()) return;
    {
        // Under the lock: the service thread cannot see quit and destroy the context before the wake-up.
        std::lock_guard lock(link_->mutex);
        link_->quit = true;
        lws_cancel_service(link_->context);
    }
    Reaper::Get().Add(link_);
}

void WebSocket::Connect(const std::string& url) {
    Link& l = *link_;
    if (!l.context) {
        static std::once_flag quiet;
        std::call_once(quiet, [] { lws_set_log_level(0, nullptr); });
        lws_context_creation_info info{};
        info.port = CONTEXT_PORT_NO_LISTEN;
        info.protocols = kProtocols;
        info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        info.client_ssl_ca_filepath = l.options.caFile.empty() ? nullptr : l.options.caFile.c_str();
        info.user = &l;
        info.gid = -1;
        info.uid = -1;
        l.context = lws_create_context(&info);
        if (!l.context) {
            std::lock_guard lock(l.mutex);
            l.Push(Kind::Error, "cannot set up the WebSocket client");
            return;
        }
        l.thread = std::thread(Serve, link_);
    }
    {
        std::lock_guard lock(l.mutex);
        l.connectTo = url;
        l.closeAsked = false;
        l.state = Link::State::Connecting;
    }
    lws_cancel_service(l.context);
}

void WebSocket::Close() {
    Link& l = *link_;
    if (!l.context) return;
    {
        std::lock_guard lock(l.mutex);
        l.connectTo.reset();
        l.closeAsked = true;
        l.outgoing.clear();
    }
    lws_cancel_service(l.context);
}

bool WebSocket::IsOpen() const {
    std::lock_guard lock(link_->mutex);
    return link_->state == Link::State::Open && !link_->closeAsked;
}

bool WebSocket::IsConnecting() const {
    std::lock_guard lock(link_->mutex);
    return link_->state == Link::State::Connecting && !link_->closeAsked;
}

bool WebSocket::Send(const std::string& text) {
    Link& l = *link_;
    {
        std::lock_guard lock(l.mutex);
        if (l.state != Link::State::Open || l.closeAsked) return false;
        l.outgoing.push_back(text);
    }
    lws_cancel_service(l.context);
    return true;
}

std::vector<WebSocket::Event> WebSocket::Poll() {
    std::lock_guard lock(link_->mutex);
    std::vector<Event> out(std::make_move_iterator(link_->events.begin()),
                           std::make_move_iterator(link_->events.end()));
    link_->events.clear();
    return out;
}

}  // namespace platform
