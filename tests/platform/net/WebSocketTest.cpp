/*
 * Drives platform WebSockets against a real server process over loopback and checks which events
 * come out of polling. Connect reports its outcome later, as events, so the tests wait with
 * PollUntil and then search the returned batch with Has. Each test starts its own server with port
 * 0 and builds its URLs from the port the process reports, so no fixed number is needed. The
 * server sends back the messages the tests send, and the tests compare these echoes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/WebSocket.h"
#include "tests/support/PeerProcess.h"

using platform::WebSocket;
using Kind = WebSocket::Event::Kind;

namespace {

// Polls until an event of that kind comes (or a few seconds pass); returns everything polled.
std::vector<WebSocket::Event> PollUntil(WebSocket& ws, Kind kind) {
    std::vector<WebSocket::Event> all;
    // The steady clock keeps the five seconds right even if the system time is changed meanwhile.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        // The whole batch is kept: events after the awaited one are the caller's too.
        bool found = false;
        for (auto& e : ws.Poll()) {
            all.push_back(e);
            found |= e.kind == kind;
        }
        if (found) return all;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Running out of time is no failure here: the caller gets whatever came, perhaps nothing, and
    // must check it with Has.
    return all;
}

bool Has(const std::vector<WebSocket::Event>& events, Kind kind) {
    for (auto& e : events)
        if (e.kind == kind) return true;
    return false;
}

TEST(WebSocket, AddressesThatCannotWorkEndAsErrors) {
    std::string refused, wrongPath;
    {
        testing_support::PeerProcess gone(
            {testing_support::PeerProcess::BuildFile("servers/socketio/jellybox-socketio-server"), "--port",
             "0"});
        ASSERT_NE(gone.port(), 0) << gone.failure();
        // Only the URL leaves this scope; the process object ends with it, so the port belongs to
        // a server that is gone.
        refused = "ws://127.0.0.1:" + std::to_string(gone.port()) + "/socket.io/?EIO=3&transport=websocket";
    }
    testing_support::PeerProcess server(
        {testing_support::PeerProcess::BuildFile("servers/socketio/jellybox-socketio-server"), "--port",
         "0"});
    ASSERT_NE(server.port(), 0) << server.failure();
    // The server is alive here, but the path is not the one the other tests connect to, so the
    // failure has to come after reaching it.
    wrongPath = "ws://127.0.0.1:" + std::to_string(server.port()) + "/other";
    // The first four fail by their text alone: another scheme, no host, a port above 65535 and a
    // space in the host.
    for (std::string url : {std::string("http://127.0.0.1/"), std::string("ws://"),
                            std::string("ws://host:99999/"), std::string("ws://a b/"), refused, wrongPath}) {
        SCOPED_TRACE(url);
        WebSocket ws;
        // Before Connect there is nothing to send on, so Send must refuse and not queue.
        EXPECT_FALSE(ws.Send("early"));
        ws.Connect(url);
        auto events = PollUntil(ws, Kind::Error);
        ASSERT_TRUE(Has(events, Kind::Error));
        EXPECT_FALSE(Has(events, Kind::Open));
        EXPECT_FALSE(ws.IsOpen());
    }
}

TEST(WebSocket, ExchangesTextAndRefusesMessagesOverTheCap) {
    testing_support::PeerProcess server(
        {testing_support::PeerProcess::BuildFile("servers/socketio/jellybox-socketio-server"), "--port",
         "0"});
    ASSERT_NE(server.port(), 0) << server.failure();
    WebSocket::Options options;
    // The short message below is 21 bytes and fits; the long one is 14 + 300 + 2 = 316 bytes and
    // does not.
    options.maxMessageBytes = 200;
    WebSocket ws(options);
    ws.Connect("ws://127.0.0.1:" + std::to_string(server.port()) + "/socket.io/?EIO=3&transport=websocket");
    auto events = PollUntil(ws, Kind::Open);
    ASSERT_TRUE(Has(events, Kind::Open));
    EXPECT_TRUE(ws.IsOpen());
    ASSERT_TRUE(ws.Send(R"(42["message","short"])"));
    events = PollUntil(ws, Kind::Message);
    bool echoed = false;
    // The server may send messages of its own first. Round 0 looks at the batch already polled,
    // and up to three more rounds poll for the echo.
    for (int i = 0; i < 4 && !echoed; ++i) {
        if (i > 0) events = PollUntil(ws, Kind::Message);
        for (auto& e : events) echoed |= e.kind == Kind::Message && e.data == R"(42["message","short"])";
    }
    EXPECT_TRUE(echoed);

    ASSERT_TRUE(ws.Send("42[\"message\",\"" + std::string(300, 'x') + "\"]"));
    // Send has accepted the long message, so the breach of the cap shows only as a later Error
    // event, which also ends the connection.
    events = PollUntil(ws, Kind::Error);
    ASSERT_TRUE(Has(events, Kind::Error));
    EXPECT_FALSE(ws.IsOpen());
    EXPECT_FALSE(ws.Send("after"));

    // A new connection on the same socket, then a normal close.
    ws.Connect("ws://127.0.0.1:" + std::to_string(server.port()) + "/socket.io/?EIO=3&transport=websocket");
    ASSERT_TRUE(Has(PollUntil(ws, Kind::Open), Kind::Open));
    ws.Close();
    EXPECT_TRUE(Has(PollUntil(ws, Kind::Close), Kind::Close));
}

// Sockets alive at the same time share the service; each hears only its own connection. (Under
// the leak checker this also shows that libwebsockets' TLS state of the first socket is freed
// when a second one comes up before it is gone.)
TEST(WebSocket, SocketsAliveTogetherEachKeepTheirOwnConnection) {
    testing_support::PeerProcess server(
        {testing_support::PeerProcess::BuildFile("servers/socketio/jellybox-socketio-server"), "--port",
         "0"});
    ASSERT_NE(server.port(), 0) << server.failure();
    const std::string url =
        "ws://127.0.0.1:" + std::to_string(server.port()) + "/socket.io/?EIO=3&transport=websocket";
    WebSocket a, b;
    a.Connect(url);
    ASSERT_TRUE(Has(PollUntil(a, Kind::Open), Kind::Open));
    {
        WebSocket gone;  // comes and goes while the others stay
        gone.Connect("ws://");
        EXPECT_TRUE(Has(PollUntil(gone, Kind::Error), Kind::Error));
    }
    b.Connect(url);
    ASSERT_TRUE(Has(PollUntil(b, Kind::Open), Kind::Open));
    // Both messages are under way before either socket is polled, so a mix-up between the
    // connections would show in the echoes.
    ASSERT_TRUE(a.Send(R"(42["message","from a"])"));
    ASSERT_TRUE(b.Send(R"(42["message","from b"])"));
    // Skips messages that don't begin with 42 and returns the first that does, even if it is the
    // wrong one, so the comparison shows it. After four fruitless rounds the empty string fails
    // the comparison.
    auto echoOf = [](WebSocket& ws) {
        for (int i = 0; i < 4; ++i)
            for (auto& e : PollUntil(ws, Kind::Message))
                if (e.kind == Kind::Message && e.data.rfind("42", 0) == 0) return e.data;
        return std::string();
    };
    EXPECT_EQ(echoOf(a), R"(42["message","from a"])");
    EXPECT_EQ(echoOf(b), R"(42["message","from b"])");
    a.Close();
    EXPECT_TRUE(Has(PollUntil(a, Kind::Close), Kind::Close));
    EXPECT_TRUE(b.IsOpen()) << "closing one leaves the other";
}

}  // namespace
