/*
 * Exercises the non-browser WebSocket client against Socket.IO servers that run as separate
 * processes: the project's reference server and two released ones under node. A test starts a
 * peer, builds a client for its address, then calls Connect; the client's events raise counters in
 * the fixture, and RunUntil waits for those counters to change. Messages with a "cmd" field make
 * the peer misbehave on request, while other JSON comes back as an echo. A second suite holds the
 * cases that need only the reference server.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/log/HCConfigSystem.h"
#include "framework/net/HCWebSocketNonWebGL.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/framework/net/NetFixture.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCertificates.h"

using namespace HALCY::Common;
using testing_support::PeerProcess;

namespace {

enum class Peer { Reference, Release2, Release4 };

// Gives each parameter a readable suffix in the test name. GoogleTest needs these to be unique and
// made of letters, digits or underscores.
std::string PeerName(const ::testing::TestParamInfo<Peer>& info) {
    switch (info.param) {
        case Peer::Reference: return "Reference";
        case Peer::Release2: return "Release2";
        case Peer::Release4: return "Release4";
    }
    return "?";
}

// parent_path drops the last component: an assets folder of /src/Assets gives
// /src/servers/socketio/interop.
const std::string kInterop =
    (std::filesystem::path(JELLYBOX_SOURCE_ASSETS).parent_path() / "servers/socketio/interop").string();

// A Socket.IO peer of the given kind, and a client on a scene object that counts what it hears.
class SocketIo : public ::testing::TestWithParam<Peer>, public testing_support::NetFixture {
protected:
    // Starts the peer; empty when the test must skip (node is not installed).
    std::optional<std::string> StartPeer(int pingInterval, int pingTimeout,
                                         const testing_support::TestCertificates::Pair* tls = nullptr) {
        std::vector<std::string> argv;
        if (GetParam() == Peer::Reference) {
            // Port 0 lets the system pick a free port; the real one is read from peer_->port()
            // below.
            argv = {PeerProcess::BuildFile("servers/socketio/jellybox-socketio-server"), "--port", "0"};
        } else {
            std::string node = PeerProcess::FindOnPath("node");
            if (node.empty()) return std::nullopt;
            // EXPECT and not ASSERT, because the fatal macros return without a value and cannot be
            // used in a function that returns one.
            EXPECT_TRUE(std::filesystem::exists(kInterop + "/node_modules"))
                << "the released servers are not installed: run scripts/setup";
            argv = {node, kInterop + "/server.js", "--release", GetParam() == Peer::Release2 ? "2" : "4"};
        }
        argv.insert(argv.end(), {"--ping-interval", std::to_string(pingInterval), "--ping-timeout",
                                 std::to_string(pingTimeout)});
        if (tls) argv.insert(argv.end(), {"--cert", tls->certFile, "--key", tls->keyFile});
        // When a test starts several peers, the new process object is built before the assignment
        // destroys the old one.
        peer_ = std::make_unique<PeerProcess>(argv);
        EXPECT_NE(peer_->port(), 0) << peer_->failure();
        // The literal IP address is also the host that the client checks a wss certificate
        // against.
        return std::string(tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(peer_->port());
    }

    HCWebSocketNonWebGL& Client(const std::string& address, const std::string& caFile = "") {
        HCConfigSystem* config = HCConfigSystem::Instance();
        // The client takes its address from the shared configuration and not from a parameter, so
        // this has to be set before Connect.
        config->wsIp.Set(address, false);
        config->wsLog.Set("1", false);
        ws = harness.scene().CreateObject("ws")->AddComponent<HCWebSocketNonWebGL>();
        ws->caFile = caFile;
        ws->onOpen += [this] { ++opens; };
        ws->onClose += [this] { ++closes; };
        ws->onError += [this] { ++errors; };
        ws->onReceived += [this](const std::string& data) { received.push_back(data); };
        return *ws;
    }
    // Until the last data received is this JSON (peers may write it in another layout).
    bool Receive(const std::string& json) {
        nlohmann::json expected = nlohmann::json::parse(json);
        return RunUntil([&] {
            // Text that is not JSON gives a discarded value instead of an exception; it does not
            // equal the expected value, so the wait goes on.
            return !received.empty() && nlohmann::json::parse(received.back(), nullptr, false) == expected;
        });
    }
    // Receive looks only at the last message. Use a payload that differs from the previous one, or
    // the old message satisfies the wait at once.
    bool Echoes(const std::string& json) {
        ws->Emit(json);
        return Receive(json);
    }

    std::unique_ptr<PeerProcess> peer_;
    HCWebSocketNonWebGL* ws = nullptr;
    int opens = 0, closes = 0, errors = 0;
    std::vector<std::string> received;
};

// A macro and not a function, because GTEST_SKIP and ASSERT_NE must return from the test body
// itself. It declares address, so it fits only once in a scope.
#define START_PEER(...)                                                                     \
    auto address = StartPeer(__VA_ARGS__);                                                  \
    if (!address) GTEST_SKIP() << "node is not installed: the released servers cannot run"; \
    ASSERT_NE(peer_->port(), 0)

TEST_P(SocketIo, ConnectsAndExchangesEvents) {
    START_PEER(25000, 20000);
    HCWebSocketNonWebGL& c = Client(*address);
    c.Emit(R"({"early":true})");  // not open yet: waits in the queue
    c.Connect();
    ASSERT_TRUE(RunUntil([&] { return opens == 1; }));
    EXPECT_FALSE(c.openData.sid.empty());
    EXPECT_EQ(c.openData.pingInterval, 25000);
    EXPECT_EQ(c.openData.pingTimeout, 20000);
    EXPECT_TRUE(c.IsConnected());
    EXPECT_TRUE(Receive(R"({"early":true})"));
    // The escape stands for é in JSON. A peer may send it back as plain UTF-8, which is equal once
    // parsed.
    EXPECT_TRUE(Echoes(R"({"a":1,"text":"h\u00e9, [x]"})"));
    EXPECT_TRUE(Echoes(R"("plain")"));
    EXPECT_TRUE(Echoes(R"([1,2,3])"));
    EXPECT_EQ(closes + errors, 0);
}

TEST_P(SocketIo, AfterTheServerDisconnectsTheClientComesBack) {
    START_PEER(25000, 20000);
    Client(*address).Connect();
    ASSERT_TRUE(RunUntil([&] { return opens == 1; }));
    // Copied now, because openData describes the current session and is replaced on the reconnect.
    std::string firstSid = ws->openData.sid;
    testing_support::LogCapture log;
    ws->Emit(R"({"cmd":"disconnect"})");
    ASSERT_TRUE(RunUntil([&] { return opens == 2; }));
    EXPECT_TRUE(log.Has("MESSAGE DISCONNECT is called"));
    EXPECT_TRUE(log.Has("HCWebSocketNonWebGL Disconnected end"));
    EXPECT_NE(ws->openData.sid, firstSid);
    EXPECT_TRUE(Echoes(R"({"again":2})"));
}

TEST_P(SocketIo, ADroppedConnectionIsToldAndMadeAgain) {
    START_PEER(25000, 20000);
    Client(*address).Connect();
    ASSERT_TRUE(RunUntil([&] { return opens == 1; }));
    ws->Emit(R"({"cmd":"drop"})");
    ASSERT_TRUE(RunUntil([&] { return opens == 2; }));
    // The loss may be told as a close or as an error, but only once; hence the sum.
    EXPECT_EQ(closes + errors, 1);
    EXPECT_TRUE(Echoes(R"({"back":true})"));
}

// Servers drop a client that never pings after pingInterval + pingTimeout; with short timings a
// few seconds cover many rounds. JELLYBOX_HEARTBEAT_SECONDS runs longer at the default timings.
TEST_P(SocketIo, TheHeartbeatKeepsTheConnection) {
    const char* longRun = std::getenv("JELLYBOX_HEARTBEAT_SECONDS");
    double seconds = longRun ? std::atof(longRun) : 3;
    // With 300 and 300 the limit is 600 ms, so the default 3 s run spans five such limits.
    START_PEER(longRun ? 25000 : 300, longRun ? 20000 : 300);
    Client(*address).Connect();
    ASSERT_TRUE(RunUntil([&] { return opens == 1; }));
    RunFor(seconds);
    // Still one open: a drop followed by a quick reconnect would otherwise pass unnoticed.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes + errors, 0);
    EXPECT_TRUE(Echoes(R"({"still":"here"})"));
}

TEST_P(SocketIo, WssVerifiesThePeerAndItsHost) {
    testing_support::TempFolder folder;
    testing_support::TestCertificates certificates(folder.path().string());
    struct Case {
        const char* name;
        const char* host;
        bool selfSigned;
        bool connects;
    };
    // One case that must connect and two that must fail for a single reason each: a certificate
    // the CA did not sign, and a signed one issued for another host.
    for (Case c : {Case{"right", "127.0.0.1", false, true}, Case{"self-signed", "127.0.0.1", true, false},
                   Case{"wrong-host", "other.example", false, false}}) {
        SCOPED_TRACE(c.name);
        auto pair = certificates.Issue(c.name, c.host, c.selfSigned);
        START_PEER(25000, 20000, &pair);
        // From the second round on, the previous client still exists and its peer has just been
        // replaced. It has to go before the counters are reset, or its reconnect attempts would
        // count towards this round.
        if (ws) platform::DestroyImmediate(ws);
        opens = closes = errors = 0;
        Client(*address, certificates.caFile()).Connect();
        if (c.connects) {
            ASSERT_TRUE(RunUntil([&] { return opens == 1; }));
            EXPECT_TRUE(Echoes(R"({"secure":true})"));
        } else {
            // At least one, since a failed attempt may be repeated before the wait ends.
            ASSERT_TRUE(RunUntil([&] { return errors >= 1; }));
            EXPECT_EQ(opens, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, SocketIo, ::testing::Values(Peer::Reference, Peer::Release2, Peer::Release4),
                         PeerName);

// What only the reference server can script.
class ReferenceSocketIo : public SocketIo {};

TEST_P(ReferenceSocketIo, AServerPingIsAnsweredOnce) {
    START_PEER(25000, 20000);
    Client(*address).Connect();
    ASSERT_TRUE(RunUntil([&] { return opens == 1; }));
    // The client's emit makes the server send a ping; the server then reports the answer as an
    // ordinary event.
    ws->Emit(R"({"cmd":"ping"})");
    ASSERT_TRUE(Receive(R"({"pong":true})"));
    // A second pong, unasked, would make the server drop the client.
    RunFor(0.3);
    EXPECT_EQ(closes + errors, 0);
}

TEST_P(ReferenceSocketIo, ASilentServerCountsAsLost) {
    // Short timings put the client's limit at 300 + 300 = 600 ms, so the loss and the reconnect
    // fit well into the 5 s wait below.
    START_PEER(300, 300);
    Client(*address).Connect();
    ASSERT_TRUE(RunUntil([&] { return opens == 1; }));
    // Started after the first open, so that it holds only what follows the mute.
    testing_support::LogCapture log;
    ws->Emit(R"({"cmd":"mute"})");
    ASSERT_TRUE(RunUntil([&] { return opens == 2; }, 5));
    EXPECT_EQ(closes, 1);
    // The client noticed, not the server: a muted server keeps the connection open.
    EXPECT_TRUE(log.Has("Connect error : nothing heard within pingInterval + pingTimeout"));
}

TEST_P(ReferenceSocketIo, APauseClosesAndTheReturnConnectsAgain) {
    START_PEER(25000, 20000);
    Client(*address).Connect();
    ASSERT_TRUE(RunUntil([&] { return opens == 1; }));
    // Called directly and checked with no frame in between: the pause has to take effect within
    // the call.
    ws->OnApplicationPause(true);
    EXPECT_TRUE(ws->stopped);
    EXPECT_FALSE(ws->IsConnected());
    ws->OnApplicationPause(false);
    ASSERT_TRUE(RunUntil([&] { return opens == 2; }));
    EXPECT_TRUE(Echoes(R"({"resumed":true})"));
}

TEST_P(ReferenceSocketIo, AnEmptyAddressIsRetriedEverySecond) {
    testing_support::LogCapture log;
    Client("").Connect();
    // Attempts at about 0, 1 and 2 s make three; the bounds below accept two, in case frame timing
    // shifts one out of the window.
    RunFor(2.5);
    int attempts = 0;
    // The comparison adds 1 for each matching line and 0 for the others.
    for (auto& m : log.messages()) attempts += m == "Connect error : wsIp is empty";
    EXPECT_GE(attempts, 2);
    EXPECT_LE(attempts, 3);
    EXPECT_EQ(opens, 0);
}

// Parameters are bound to a fixture class, so the derived class is what keeps these tests from
// running against the released servers.
INSTANTIATE_TEST_SUITE_P(Peers, ReferenceSocketIo, ::testing::Values(Peer::Reference), PeerName);

}  // namespace
