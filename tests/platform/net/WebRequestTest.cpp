/*
 * Runs web requests against small HTTP servers on this machine and checks their results, limits,
 * redirects, trust and logging. A request is sent, then moves on as the harness steps frames, so
 * the tests loop over Step with a short sleep until it is done or a real-time deadline passes. The
 * fixture holds the engine, a server with standard routes and a list of the messages logged, which
 * lets tests show that ordinary failures are reported through the request alone. Result here names
 * the request's outcome type.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/net/WebRequest.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalHttpServer.h"

using namespace platform;
using testing_support::LocalHttpServer;
using Result = WebRequest::Result;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Route("/hello", [](auto&) { return LocalHttpServer::Response{200, "hello, jelly"}; });
        server.Route("/missing", [](auto&) {
            return LocalHttpServer::Response{404, "{\"error\":\"no such board\"}"};
        });
        // Sends back method, body, content type and token in one line, so that a single comparison
        // covers all that arrived. The status 201 tells this route from those that answer 200.
        server.Route("/echo", [](const LocalHttpServer::Request& r) {
            LocalHttpServer::Response out{
                201, r.method + "|" + r.body + "|" + r.header("Content-Type") + "|" + r.header("X-Token")};
            out.headers = {{"X-Reply", "yes"}};
            return out;
        });
        server.Route("/slow", [](auto&) {
            LocalHttpServer::Response out{200, "late"};
            // Longer than the 8 seconds Finish waits, so a request to this route can end in time
            // only through its own limit.
            out.delaySeconds = 10;
            return out;
        });
        server.Route("/stall", [](auto&) {
            // The server stops after half of this body, so a client that gives up holds 1000
            // bytes.
            LocalHttpServer::Response out{200, std::string(2000, 's')};
            out.contentType = "application/octet-stream";  // sent as it comes, not compressed
            out.stall = true;
            return out;
        });
        server.Route("/big", [](auto&) { return LocalHttpServer::Response{200, std::string(5000, 'b')}; });
        listener = Debug::AddMessageListener(
            [this](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    }
    // The listener captures the fixture, so it is removed before the fixture is destroyed.
    void TearDown() override { Debug::RemoveMessageListener(listener); }

    // Runs frames until the request is done, giving up after a few seconds of real time.
    void Finish(WebRequest& r) {
        // Real time, because the peer answers in real time however many frames are stepped. It
        // leaves ample room for the 1-second limits used below.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed assertion in a helper leaves only the helper; the calling test goes on to its
        // own checks.
        ASSERT_TRUE(r.isDone()) << r.url();
    }

    // A request that would answer too late for its 1-s limit and one whose body stops half-way,
    // with a 1-s stall limit; both sent.
    struct Abandoned {
        WebRequest slow, stalled;
    };
    Abandoned SendSlowAndStalled() {
        Abandoned a{WebRequest::Get(server.url("/slow")), WebRequest::Get(server.url("/stall"))};
        // Limits the request as a whole, whereas the stall limit below runs out when data stops
        // arriving.
        a.slow.SetTimeout(1);
        a.stalled.SetStallSeconds(1);
        a.slow.Send();
        a.stalled.Send();
        return a;
    }
    static void ExpectAbandoned(const Abandoned& a) {
        EXPECT_EQ(a.slow.result(), Result::ConnectionError);
        EXPECT_NE(a.slow.error().find("timeout"), std::string::npos) << a.slow.error();
        EXPECT_EQ(a.stalled.result(), Result::ConnectionError);
        EXPECT_NE(a.stalled.error().find("stalled"), std::string::npos) << a.stalled.error();
        // What arrived before the stall is kept: the first 1000 of the 2000 bytes.
        EXPECT_EQ(a.stalled.downloadText(), std::string(1000, 's'));
    }

    // Declared before the server and so destroyed after it. Requests local to a test body are gone
    // before either.
    testing_support::Harness h;
    LocalHttpServer server;
    int listener = 0;
    std::vector<std::string> logged;
};

TEST_F(WebRequestTest, MethodsHeadersBodiesAndStatus) {
    struct Case {
        WebRequest request;
        long status;
        std::string body;
    };
    std::vector<Case> cases;
    cases.push_back({WebRequest::Get(server.url("/hello")), 200, "hello, jelly"});
    // Without a given type, Post sends a form type and Patch below a binary one. The expected text
    // ends in '|' because no X-Token was set.
    cases.push_back({WebRequest::Post(server.url("/echo"), "a=1&b=2"), 201,
                     "POST|a=1&b=2|application/x-www-form-urlencoded|"});
    cases.push_back({WebRequest::Put(server.url("/echo"), "{\"x\":1}", "application/json"), 201,
                     "PUT|{\"x\":1}|application/json|"});
    cases.push_back({WebRequest::Patch(server.url("/echo"), "raw\x01\x02"), 201,
                     "PATCH|raw\x01\x02|application/octet-stream|"});
    cases.push_back({WebRequest::Delete(server.url("/echo")), 201, "DELETE|||"});
    // A HEAD reply carries the status but no body, although the route has one.
    cases.push_back({WebRequest::Head(server.url("/hello")), 200, ""});
    WebRequest raw(server.url("/echo"), "POST");
    // An empty type means that no content type is sent, which the echo shows as nothing between
    // its last two bars.
    raw.SetUploadData("no type", "");
    raw.SetRequestHeader("X-Token", "first");
    raw.SetRequestHeader("x-token", "second");  // replaces, whatever the case
    cases.push_back({std::move(raw), 201, "POST|no type||second"});

    for (auto& c : cases) c.request.Send();
    // A request counts as active from Send on, before a frame has run, and all of these are under
    // way together.
    EXPECT_EQ(WebRequest::activeCount(), cases.size());
    for (auto& c : cases) {
        SCOPED_TRACE(c.request.method());
        Finish(c.request);
        EXPECT_EQ(c.request.result(), Result::Success) << c.request.error();
        EXPECT_EQ(c.request.responseCode(), c.status);
        EXPECT_EQ(c.request.downloadText(), c.body);
        EXPECT_TRUE(c.request.error().empty());
    }
    // The server wrote X-Reply; the lookup ignores case.
    EXPECT_EQ(cases[1].request.GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(WebRequest::activeCount(), 0u);
    EXPECT_TRUE(logged.empty());
    // A peer on this machine is not asked to compress: it would cost both ends for nothing.
    for (const auto& r : server.requests()) EXPECT_EQ(r.header("Accept-Encoding"), "") << r.method;
}

TEST_F(WebRequestTest, FailuresAreClassified) {
    WebRequest missing = WebRequest::Get(server.url("/missing"));
    WebRequest big = WebRequest::Get(server.url("/big"));
    big.SetMaxResponseBytes(1000);
    int closedPort = 0;
    {
        // Starting a server and destroying it at once yields a port number on which nothing should
        // be listening any more.
        LocalHttpServer gone;
        closedPort = gone.port();
    }
    WebRequest refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/hello");
    WebRequest badScheme = WebRequest::Get("file:///etc/passwd");
    // All four are sent before the first is waited for, so one failure must not disturb the
    // others.
    for (WebRequest* r : {&missing, &big, &refused, &badScheme}) r->Send();
    for (WebRequest* r : {&missing, &big, &refused, &badScheme}) Finish(*r);

    EXPECT_EQ(missing.result(), Result::ProtocolError);
    EXPECT_EQ(missing.responseCode(), 404);
    // An error status is still an answer, so its body and code stay readable. A refused connection
    // below has code 0 instead.
    EXPECT_EQ(missing.downloadText(), "{\"error\":\"no such board\"}");
    EXPECT_NE(missing.error().find("404"), std::string::npos) << missing.error();

    EXPECT_EQ(big.result(), Result::DataProcessingError);
    // The body has 5000 bytes, and no more than the limit is ever handed over.
    EXPECT_LE(big.downloadText().size(), 1000u);

    EXPECT_EQ(refused.result(), Result::ConnectionError);
    EXPECT_EQ(refused.responseCode(), 0);
    EXPECT_FALSE(refused.error().empty());

    EXPECT_EQ(badScheme.result(), Result::ConnectionError);
    EXPECT_TRUE(badScheme.downloadText().empty());
    // None of these failures is logged; the caller learns of them from the request.
    EXPECT_TRUE(logged.empty());
}

TEST_F(WebRequestTest, TimeOutAndStallAreAbandonedWithoutBlockingFrames) {
    Abandoned a = SendSlowAndStalled();
    // Three frames take far less than the 1-second limit, so the request must still be in
    // progress. Had Step waited for the peer, it would be done by now.
    h.Step(3);
    EXPECT_FALSE(a.slow.isDone());
    EXPECT_EQ(a.slow.result(), Result::InProgress);
    Finish(a.slow);
    Finish(a.stalled);
    ExpectAbandoned(a);
}

// A headless run shows every answer on the frame after its request, however late the peer is:
// the answer, a time-out and a stall alike end within the frame that sent them.
TEST_F(WebRequestTest, FinishedWithinTheFrameWhenAskedTo) {
    server.Route("/late", [](auto&) {
        LocalHttpServer::Response out{200, "late but there"};
        out.delaySeconds = 0.2;
        return out;
    });
    // This setting is static and outlives the request, so it is turned off again below; the last
    // part of the test depends on that.
    WebRequest::SetFinishWithinFrame(true);
    WebRequest late = WebRequest::Get(server.url("/late"));
    late.Send();
    Abandoned a = SendSlowAndStalled();
    // A single step must wait out the 0.2-second answer and both 1-second limits.
    h.Step();
    ASSERT_TRUE(late.isDone());
    EXPECT_EQ(late.result(), Result::Success);
    EXPECT_EQ(late.downloadText(), "late but there");
    ASSERT_TRUE(a.slow.isDone());
    ASSERT_TRUE(a.stalled.isDone());
    ExpectAbandoned(a);
    WebRequest::SetFinishWithinFrame(false);

    WebRequest unhurried = WebRequest::Get(server.url("/late"));
    unhurried.Send();
    h.Step();
    // With the setting off, the same route needs more than one frame, which shows that the wait
    // above came from the setting.
    EXPECT_FALSE(unhurried.isDone());
    Finish(unhurried);
    EXPECT_EQ(unhurried.downloadText(), "late but there");
}

TEST(WebRequestTlsTest, SelfSignedPeerIsRefusedUnlessTrusted) {
    testing_support::Harness h;
    // This server speaks TLS with a certificate of its own, which no public authority vouches for.
    LocalHttpServer tls(true);
    tls.Route("/secret", [](auto&) { return LocalHttpServer::Response{200, "over tls"}; });
    WebRequest untrusted = WebRequest::Get(tls.url("/secret"));
    WebRequest trusted = WebRequest::Get(tls.url("/secret"));
    // The file is given to this request alone, so the other one to the same address shows that
    // trust is not shared between requests.
    trusted.SetCaFile(tls.certificateFile());
    untrusted.Send();
    trusted.Send();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    // Both requests are stepped together, with the same limits as Finish, which belongs to the
    // fixture and is not available here.
    while (!(untrusted.isDone() && trusted.isDone()) && std::chrono::steady_clock::now() < deadline) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(untrusted.result(), Result::ConnectionError);
    EXPECT_TRUE(untrusted.downloadText().empty());
    EXPECT_EQ(tls.requests().size(), 1u);  // nothing was sent to the unverified peer
    EXPECT_EQ(trusted.result(), Result::Success) << trusted.error();
    EXPECT_EQ(trusted.downloadText(), "over tls");
}

// A redirect may lead to another server: a request with credentials does not follow it, and https
// never follows one to plain http.
TEST_F(WebRequestTest, CredentialsStayOffRedirectsAndHttpsNeverFallsBackToHttp) {
    LocalHttpServer other;
    other.Route("/echo", [](const LocalHttpServer::Request& r) {
        return LocalHttpServer::Response{200, "other|" + r.header("X-Token")};
    });
    // Serves both the plain and the TLS server, and in each case points to the other server over
    // plain http.
    auto away = [&](auto&) {
        LocalHttpServer::Response out{302, ""};
        out.headers = {{"Location", other.url("/echo")}};
        return out;
    };
    server.Route("/away", away);
    LocalHttpServer tls(true);
    tls.Route("/away", away);

    WebRequest plain = WebRequest::Get(server.url("/away"));
    // Accept is not taken for a credential, so setting it does not stop the redirect. The answer
    // ends in '|' because no token was sent.
    plain.SetRequestHeader("Accept", "text/plain");
    plain.Send();
    Finish(plain);
    EXPECT_EQ(plain.result(), Result::Success) << plain.error();
    EXPECT_EQ(plain.downloadText(), "other|");

    WebRequest secret = WebRequest::Get(server.url("/away"));
    secret.SetRequestHeader("X-Token", "s3cret");
    secret.Send();
    Finish(secret);
    // The redirect that was not followed becomes the result, so the caller sees an error and not
    // an empty success.
    EXPECT_EQ(secret.result(), Result::ProtocolError);
    EXPECT_NE(secret.error().find("not followed"), std::string::npos) << secret.error();

    WebRequest down = WebRequest::Get(tls.url("/away"));
    // With the certificate accepted and no token set, the step from https to http is the one thing
    // left that can stop this request.
    down.SetCaFile(tls.certificateFile());
    down.Send();
    Finish(down);
    EXPECT_NE(down.result(), Result::Success);
    EXPECT_EQ(other.requests().size(), 1u);  // only the plain request arrived
}

// Holds the request inside a routine, so that its life is tied to that of the object the routine
// runs on.
class Fetcher : public Behaviour {
    JB_COMPONENT(Fetcher)
public:
    std::string url;
    std::vector<std::string> seen;

    Routine Fetch() {
        // The request is a local of the coroutine, so it is destroyed, and with it cancelled, when
        // the routine is.
        WebRequest r = WebRequest::Get(url);
        co_await r.Send();
        seen.push_back(std::to_string(r.responseCode()) + " " + r.downloadText());
    }
};

TEST_F(WebRequestTest, RoutinesAwaitRequestsAndStoppingThemCancels) {
    Fetcher* f = h.scene().CreateObject("fetcher")->AddComponent<Fetcher>();
    f->url = server.url("/hello");
    f->StartRoutine("fetch", f->Fetch());
    // StartRoutine runs the routine up to its first wait, so the request is active before a frame
    // has been stepped.
    EXPECT_EQ(WebRequest::activeCount(), 1u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (f->seen.empty() && std::chrono::steady_clock::now() < deadline) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(f->seen, (std::vector<std::string>{"200 hello, jelly"}));
    EXPECT_FALSE(f->IsRoutineRunning("fetch"));

    // A request held by a routine goes away with its owner.
    f->url = server.url("/slow");
    f->StartRoutine("fetch", f->Fetch());
    // The first request was /hello. Waiting for the second to reach the server makes sure that the
    // destruction below interrupts one that is really under way. The deadline is the one set
    // above, shared by both loops.
    while (server.requests().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(WebRequest::activeCount(), 1u);
    // Destroys the fetcher too, so f must not be used after this.
    DestroyImmediate(f->gameObject());
    EXPECT_EQ(WebRequest::activeCount(), 0u);
    // One more frame checks that nothing still refers to the cancelled request or its routine.
    h.Step();
}

TEST_F(WebRequestTest, HeadersStayOutOfTheLogAndLineBreaksAreRefused) {
    WebRequest quiet = WebRequest::Post(server.url("/echo"), "body");
    quiet.SetRequestHeader("X-Token", "secret-token");
    WebRequest told = WebRequest::Post(server.url("/echo"), "body");
    told.SetRequestHeader("X-Token", "secret-token");
    // A line break in a value would let it add a header line of its own. Only this header is
    // dropped; the request can still be sent with the others.
    told.SetRequestHeader("X-Evil", "a\r\nX-Injected: 1");
    told.SetLogTraffic(true);
    // Logged by SetRequestHeader itself, as nothing has been sent yet. The message does not repeat
    // the refused value.
    ASSERT_EQ(logged.size(), 1u);  // the refused header
    EXPECT_EQ(logged[0].find("Injected"), std::string::npos);
    logged.clear();

    quiet.Send();
    Finish(quiet);
    EXPECT_TRUE(logged.empty());
    told.Send();
    Finish(told);
    // Traffic logging writes two lines for this exchange. Both name the address, and the first
    // names the token header but not its value.
    ASSERT_EQ(logged.size(), 2u);
    for (auto& line : logged) {
        EXPECT_NE(line.find(server.url("/echo")), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
    }
    EXPECT_NE(logged[0].find("X-Token"), std::string::npos) << logged[0];
    EXPECT_EQ(told.downloadText(), "POST|body|application/x-www-form-urlencoded|secret-token");
    for (auto& r : server.requests()) EXPECT_TRUE(r.header("X-Injected").empty());
}

TEST(WebRequestEscapeTest, EscapesEverythingButUnreservedCharacters) {
    // A space becomes %20, not '+', and the full stop stays as it is.
    EXPECT_EQ(WebRequest::EscapeURL("Bug report / Other inquiries."),
              "Bug%20report%20%2F%20Other%20inquiries.");
    EXPECT_EQ(WebRequest::EscapeURL("a+b=c&d~e_f-g"), "a%2Bb%3Dc%26d~e_f-g");
    // Escaping works on UTF-8 bytes, so this one character gives three escapes.
    EXPECT_EQ(WebRequest::EscapeURL("ジ\n"), "%E3%82%B8%0A");
    EXPECT_EQ(WebRequest::EscapeURL(""), "");
}

}  // namespace
