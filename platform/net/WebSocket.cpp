#include "platform/net/WebSocket.h"

#include <libwebsockets.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace platform {
namespace detail {

struct WebSocketLink {
    enum class State { Idle, Connecting, Open };

    WebSocket::Options options;
    // Everything below is guarded by the service's lock.
    State state = State::Idle;
    bool released = false;  // its WebSocket is gone: it closes, then the service drops it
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

// One libwebsockets context and service thread serve every WebSocket of the process, for as long
// as it runs. Each context that comes up renumbers the library's process-wide OpenSSL ex-data
// slots, so the contexts made before it lose what they stored there: their client SSL_CTX is
// never freed and a handshake in flight finds no connection behind its certificate check. With
// one context the slots are numbered once. A vhost per CA file carries the trust store.
class Service {
public:
    static Service& Get() {
        static Service s;
        return s;
    }

    std::recursive_mutex
        mutex;  // guards every link and the maps; recursive because lws calls back from inside its own calls

    // Caller's thread, lock held: adds the link and starts the service on first use. False when
    // libwebsockets cannot be set up.
    bool Attach(const std::shared_ptr<Link>& link) {
        if (!context_ && !Start()) return false;
        if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
        return true;
    }
    void Wake() {
        std::lock_guard lock(mutex);
        if (context_) lws_cancel_service(context_);
    }

    // Service thread, lock held.
    Link* Find(uint64_t id) {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    uint64_t NewConnection(Link& l) {
        byId_.erase(l.currentId);
        l.currentId = ++lastId_;
        byId_[l.currentId] = &l;
        return l.currentId;
    }
    lws_vhost* VhostFor(const std::string& caFile);

    ~Service() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex);
            quit_ = true;
            lws_cancel_service(context_);
        }
        thread_.join();
    }

private:
    bool Start();
    void Serve();
    void ServeRequests();
    void StartConnect(Link& l, const std::string& url);

    lws_context* context_ = nullptr;
    std::thread thread_;
    bool quit_ = false;
    std::vector<std::shared_ptr<Link>> links_;
    std::unordered_map<uint64_t, Link*> byId_;
    uint64_t lastId_ = 0;
    std::map<std::string, lws_vhost*> vhosts_;  // by CA file; "" is the system's trust store
};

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

int Callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len);

const lws_protocols kProtocols[] = {
    {"jellybox-ws", Callback, 0, 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

lws_context_creation_info BaseInfo() {
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = kProtocols;
    info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    info.gid = -1;
    info.uid = -1;
    return info;
}

bool Service::Start() {
    lws_set_log_level(0, nullptr);
    // The default vhost trusts the system's store; it also hears the wake-ups.
    lws_context_creation_info info = BaseInfo();
    context_ = lws_create_context(&info);
    if (!context_) return false;
    if (lws_vhost* vhost = lws_get_vhost_by_name(context_, "default")) vhosts_[""] = vhost;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

// Requests are served between passes of the library's loop, never from inside its callbacks, so
// that making a vhost or a connection never runs into a walk of the library's own lists.
void Service::Serve() {
    for (;;) {
        lws_service(context_, 0);
        std::lock_guard lock(mutex);
        if (quit_) break;
        ServeRequests();
    }
    std::lock_guard lock(mutex);
    lws_context_destroy(context_);
    context_ = nullptr;
}

lws_vhost* Service::VhostFor(const std::string& caFile) {
    auto [it, added] = vhosts_.try_emplace(caFile, nullptr);
    if (!added) return it->second;
    // The library keeps the name's pointer: the map's own key stays put as long as the vhost.
    lws_context_creation_info info = BaseInfo();
    info.vhost_name = it->first.empty() ? "system" : it->first.c_str();
    info.client_ssl_ca_filepath = caFile.empty() ? nullptr : caFile.c_str();
    it->second = lws_create_vhost(context_, &info);
    lws_vhost* vhost = it->second;
    if (!vhost) vhosts_.erase(it);  // tried again by the next connection
    return vhost;
}

void Service::StartConnect(Link& l, const std::string& url) {
    if (l.wsi) {
        lws_callback_on_writable(l.wsi);  // an older connection: closes at its next callback
        l.End(Kind::Close);
    }
    uint64_t id = NewConnection(l);
    l.ended = false;
    l.closeAsked = false;
    l.state = Link::State::Connecting;
    bool tls = false;
    int port = 0;
    if (!ParseUrl(url, tls, l.host, port, l.path)) {
        l.End(Kind::Error, "not a WebSocket address: " + url);
        return;
    }
    lws_vhost* vhost = VhostFor(l.options.caFile);
    if (!vhost) {
        l.End(Kind::Error, "cannot read the CA file " + l.options.caFile);
        return;
    }
    l.hostHeader = l.host;
    lws_client_connect_info ci{};
    ci.context = context_;
    ci.vhost = vhost;
    ci.address = l.host.c_str();
    ci.port = port;
    ci.path = l.path.c_str();
    ci.host = l.hostHeader.c_str();
    ci.origin = l.hostHeader.c_str();
    ci.ssl_connection = tls ? LCCSCF_USE_SSL : 0;
    ci.local_protocol_name = "jellybox-ws";
    ci.opaque_user_data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    // Not through pwsi: the library may write there after the link is gone. A connection that
    // failed inside the call has ended already (its wsi is gone then).
    lws* wsi = lws_client_connect_via_info(&ci);
    if (l.currentId != id || l.ended) return;
    if (wsi)
        l.wsi = wsi;
    else
        l.End(Kind::Error, "cannot connect to " + url);
}

// Service thread, lock held: what the owners asked for since the last pass.
void Service::ServeRequests() {
    for (size_t i = 0; i < links_.size(); ++i) {
        Link& l = *links_[i];
        if (l.connectTo) {
            std::string url = std::move(*l.connectTo);
            l.connectTo.reset();
            StartConnect(l, url);
        }
        if (l.wsi && l.state == Link::State::Open && (l.closeAsked || !l.outgoing.empty()))
            lws_callback_on_writable(l.wsi);
        else if (l.wsi && l.closeAsked)
            lws_set_timeout(l.wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
    }
    // A released link goes once its connection is gone; a connection still closing reports to
    // nobody and is dropped by its callbacks.
    std::erase_if(links_, [this](const std::shared_ptr<Link>& l) {
        if (!l->released || l->wsi) return false;
        byId_.erase(l->currentId);
        return true;
    });
}

int Callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
    Service& s = Service::Get();
    std::lock_guard lock(s.mutex);
    Link* l = wsi ? s.Find(IdOf(wsi)) : nullptr;
    bool current = l && l->currentId == IdOf(wsi) && !l->ended;
    switch (reason) {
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
            if (l && l->wsi == wsi) l->wsi = nullptr;
            break;
        default: break;
    }
    return 0;
}

}  // namespace

WebSocket::WebSocket() : WebSocket(Options{}) {}

WebSocket::WebSocket(Options options) : link_(std::make_shared<Link>()) {
    link_->options = std::move(options);
}

WebSocket::~WebSocket() {
    Service& s = Service::Get();
    std::lock_guard lock(s.mutex);
    link_->released = true;
    link_->connectTo.reset();
    link_->closeAsked = true;
    link_->outgoing.clear();
    s.Wake();
}

void WebSocket::Connect(const std::string& url) {
    Service& s = Service::Get();
    {
        std::lock_guard lock(s.mutex);
        if (!s.Attach(link_)) {
            link_->Push(Kind::Error, "cannot set up the WebSocket client");
            return;
        }
        link_->connectTo = url;
        link_->closeAsked = false;
        link_->state = Link::State::Connecting;
    }
    s.Wake();
}

void WebSocket::Close() {
    Service& s = Service::Get();
    {
        std::lock_guard lock(s.mutex);
        link_->connectTo.reset();
        link_->closeAsked = true;
        link_->outgoing.clear();
    }
    s.Wake();
}

bool WebSocket::IsOpen() const {
    std::lock_guard lock(Service::Get().mutex);
    return link_->state == Link::State::Open && !link_->closeAsked;
}

bool WebSocket::IsConnecting() const {
    std::lock_guard lock(Service::Get().mutex);
    return link_->state == Link::State::Connecting && !link_->closeAsked;
}

bool WebSocket::Send(const std::string& text) {
    Service& s = Service::Get();
    {
        std::lock_guard lock(s.mutex);
        if (link_->state != Link::State::Open || link_->closeAsked) return false;
        link_->outgoing.push_back(text);
    }
    s.Wake();
    return true;
}

std::vector<WebSocket::Event> WebSocket::Poll() {
    std::lock_guard lock(Service::Get().mutex);
    std::vector<Event> out(std::make_move_iterator(link_->events.begin()),
                           std::make_move_iterator(link_->events.end()));
    link_->events.clear();
    return out;
}

}  // namespace platform
