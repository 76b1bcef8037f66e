/*
 * Tests the browser WebSocket variant without a browser: a subclass replaces the four bridge calls
 * with recorders, and the tests play the browser's part through OnBridgeOpen and OnBridgeMessage.
 * Incoming and outgoing texts wait in queues that are pumped by frames, so nothing moves until the
 * harness steps. The timing checks sit just before and just after each expected moment. Calls are
 * cleared between phases so that each comparison covers one phase only.
 */
#include "framework/net/HCWebSocketWebGL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/log/HCConfigSystem.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/framework/net/NetFixture.h"

using namespace HALCY::Common;

namespace {

// The browser variant over a bridge that a test drives: it opens when told, records what the
// variant asks of it and takes sends only while acceptSends.
class BridgedWebSocket : public HCWebSocketWebGL {
    JB_COMPONENT(BridgedWebSocket)
public:
    // Open from the start, so a Connect finds the connection already made.
    bool open = true;
    bool acceptSends = true;
    std::vector<std::string> calls;  // "connect", "close"
    std::vector<std::string> sent;

    bool WebSocket_IsConnected() override { return open; }
    void WebSocket_Connect() override { calls.push_back("connect"); }
    void WebSocket_Close() override {
        calls.push_back("close");
        // WebSocket_Connect does not set this back to true; a test that wants the reconnect to
        // succeed does so by hand.
        open = false;
    }
    bool WebSocket_Send(const std::string& data) override {
        // A refused send leaves no trace in sent; the false result is how the variant learns that
        // it must keep the text.
        if (acceptSends) sent.push_back(data);
        return acceptSends;
    }
};

class BrowserWebSocket : public ::testing::Test, public testing_support::NetFixture {
protected:
    BrowserWebSocket() {
        HCConfigSystem::Instance()->wsLog.Set("1", false);
        ws = harness.scene().CreateObject("ws")->AddComponent<BridgedWebSocket>();
        ws->onReceived += [this](const std::string& data) { received.push_back(data); };
    }
    void Seconds(double s) { harness.StepSeconds(s); }

    BridgedWebSocket* ws = nullptr;
    std::vector<std::string> received;
};

TEST_F(BrowserWebSocket, QueuesArePumpedFromHalfASecondAfterTheOpen) {
    ws->Connect();
    EXPECT_TRUE(ws->connected);
    ws->Emit(R"({"x":1})");
    ws->OnBridgeMessage("2");
    ws->OnBridgeMessage(R"(42["message",{"a":1}])");
    // 0.45 s is just short of the half second, and the 0.1 s step below takes the total to 0.55 s,
    // past it.
    Seconds(0.45);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(ws->sent.empty());
    Seconds(0.1);
    EXPECT_EQ(received, (std::vector<std::string>{R"({"a":1})"}));
    // The event was queued before the ping arrived, so it goes out ahead of the "3" that answers
    // the ping.
    EXPECT_EQ(ws->sent, (std::vector<std::string>{R"(42["message",{"x":1}])", "3"}))
        << "the ping is answered";

    // From then on every frame: a send the bridge refuses stays first in line, in order.
    ws->acceptSends = false;
    ws->Emit("1");
    ws->Emit("2");
    harness.Step(3);
    EXPECT_EQ(ws->queueSend.Count(), 2u);
    ws->acceptSends = true;
    harness.Step();
    // The two texts from before plus the two that were held back; a larger count would mean a
    // refused send was repeated after it had succeeded.
    ASSERT_EQ(ws->sent.size(), 4u);
    EXPECT_EQ(ws->sent[2], R"(42["message",1])");
    EXPECT_EQ(ws->sent[3], R"(42["message",2])");

    // Stopped, nothing is pumped any more.
    ws->StopAll();
    ws->OnBridgeMessage(R"(42["message","late"])");
    harness.Step(3);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(BrowserWebSocket, TheCheckReconnectsOnlyWhenAskedToAndEndsOnceStopped) {
    testing_support::LogCapture log;
    ws->Connect();
    ws->calls.clear();
    ws->open = false;  // the browser lost the connection
    // Passes the look at 5 s, which finds the connection lost but reconnecting switched off.
    Seconds(6);
    EXPECT_TRUE(ws->calls.empty()) << "wsReconnecct is off";

    HCConfigSystem::Instance()->wsReconnecct.Set("1", false);
    // The clock is now at 9.9 s; the 0.2 s step below takes it to 10.1 s, just past the second
    // look.
    Seconds(3.9);
    EXPECT_TRUE(ws->calls.empty()) << "the next look is 10 s after the connect";
    Seconds(0.2);
    EXPECT_EQ(ws->calls, (std::vector<std::string>{"close", "connect"}));
    EXPECT_TRUE(log.Has("reconnecting"));

    // The bridge opens again: pumping starts over half a second later.
    ws->open = true;
    ws->OnBridgeOpen();
    ws->OnBridgeMessage(R"(42["message","back"])");
    Seconds(0.6);
    EXPECT_EQ(received, (std::vector<std::string>{R"("back")"}));
    ws->calls.clear();
    // Long enough for one more look at the 5 s spacing.
    Seconds(5);
    EXPECT_TRUE(ws->calls.empty()) << "connected: nothing to do";

    ws->StopAll();
    EXPECT_EQ(ws->calls, (std::vector<std::string>{"close"}));
    // Time for about three looks, yet only one further close is allowed, which shows that the
    // check no longer runs.
    Seconds(15);
    EXPECT_EQ(ws->calls, (std::vector<std::string>{"close", "close"}))
        << "one last close, then the check ends";
}

TEST_F(BrowserWebSocket, FocusClosesAndConnectsASocketThatIsNotStopped) {
    harness.engine().SendApplicationFocus(false);
    harness.engine().SendApplicationFocus(true);
    EXPECT_TRUE(ws->calls.empty()) << "never connected: the focus changes nothing";

    ws->Connect();
    ws->calls.clear();
    harness.engine().SendApplicationFocus(false);
    EXPECT_EQ(ws->calls, (std::vector<std::string>{"close"}));
    harness.engine().SendApplicationFocus(true);
    EXPECT_EQ(ws->calls, (std::vector<std::string>{"close", "connect"}));

    // StopAll itself closes, so the calls are cleared before the focus changes are tried on a
    // stopped socket.
    ws->StopAll();
    ws->calls.clear();
    harness.engine().SendApplicationFocus(false);
    harness.engine().SendApplicationFocus(true);
    EXPECT_TRUE(ws->calls.empty());
}

}  // namespace
