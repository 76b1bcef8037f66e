/*
 * Tests the shipping of log entries over HTTP against a collector running as a separate process,
 * which reports back the requests it received. The fixture writes the settings, starts the log
 * system and steps frames; a logged line is only queued at first, and the next frame takes it from
 * the queue and starts a request. Requests then run across frames, so tests wait for the sending
 * routine to end before they read the collector's list. The tests cover filtering by level,
 * switching on and off, slow and dead collectors, token secrecy and the exact JSON.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "framework/log/HCConfigSystem.h"
#include "framework/log/HCFerrinLogSystem.h"
#include "platform/core/Debug.h"
#include "platform/net/WebRequest.h"
#include "tests/framework/log/CollectorProcess.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;
using platform::Debug;
using platform::LogType;
using testing_support::CollectorProcess;
using testing_support::LogCapture;

namespace {

// Given to both the config and the collector, so acceptance proves that a request carried it,
// while searching for it in logs and bodies proves that it did not leak.
const char* const kToken = "t0ken-Secret";

class Shipping : public ::testing::Test {
protected:
    // Writes the settings before initialising, so the system starts with them. It may be called
    // again within one test to apply new values to the same instance. A rejected enable flag or
    // level is reported here rather than as a puzzling result later.
    HCFerrinLogSystem& Start(const std::string& url, const char* level, const char* enabled = "1") {
        HCConfigSystem* c = HCConfigSystem::Instance();
        EXPECT_TRUE(c->ferrin.Set(enabled, false));
        EXPECT_TRUE(c->ferrinLogLevel.Set(level, false));
        c->ferrinUrl.Set(url, false);
        c->ferrinProject.Set("JellyboxTest", false);
        c->token.Set(kToken, false);
        c->ferrinTimeout.Set("10", false);
        HCFerrinLogSystem* f = HCFerrinLogSystem::Instance();
        f->InitFerrinLogSystem();
        return *f;
    }
    // True while a send is in progress. Entries that are queued but not yet picked up by a frame
    // do not count.
    bool Sending() { return HCFerrinLogSystem::Instance()->IsRoutineRunning("FerrinSendLog"); }
    // Runs frames until the condition holds, for at most a few seconds of real time.
    bool RunUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before any frame runs, so one that already holds returns at once
        // without stepping.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness.Step();
            // Frames alone pass almost no real time; the pause lets the collector process and the
            // network make progress.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A frame to hand the queued entries over, then frames until every request has finished.
    void Settle() {
        // Without this frame the wait could end at once: queued entries do not make Sending()
        // true, so nothing would have been sent yet. A failed ASSERT below leaves only Settle, and
        // the calling test carries on.
        harness.Step();
        ASSERT_TRUE(RunUntil([&] { return !Sending(); }));
    }

    static std::string Body(const nlohmann::json& request) { return request["entries"][0]["body"]; }

    testing_support::Harness harness;
};

TEST_F(Shipping, LevelOneShipsWarningsAndErrorsButNotPlainLines) {
    CollectorProcess collector({}, kToken);
    ASSERT_TRUE(collector.running());
    HCFerrinLogSystem& f = Start(collector.storeUrl(), "1");
    Debug::Log("a plain line");
    Debug::LogWarning("careful \"now\"");
    Debug::LogException("boom");
    Settle();

    auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Each entry travels in its own request and the arrival order is not relied on, so the two are
    // told apart by body. The pointers refer into requests, which must stay unchanged while they
    // are used.
    const nlohmann::json* warning = nullptr;
    const nlohmann::json* exception = nullptr;
    for (auto& r : requests) {
        EXPECT_EQ(r["status"], 200);
        EXPECT_EQ(r["accept"], "application/json");
        EXPECT_EQ(r["contentType"], "application/json");
        EXPECT_EQ(r["tokenAccepted"], true);
        (Body(r) == "boom" ? exception : warning) = &r;
    }
    ASSERT_TRUE(warning && exception);
    // Compares the raw text, since parsed JSON would hide the field order and the escaping. The
    // version is dumped as JSON to get its quotes, and a warning ships with an empty callstack.
    EXPECT_EQ(
        (*warning)["raw"],
        "[{\"projectName\":\"JellyboxTest\",\"projectVersion\":" + nlohmann::json(f.projectVersion).dump() +
            ",\"logLevel\":\"Warning\",\"body\":\"careful \\\"now\\\"\",\"callstack\":\"\"}]");
    const std::string head = "=========================== <Callstack> ===========================\r\n";
    std::string callstack = (*exception)["entries"][0]["callstack"];
    EXPECT_EQ((*exception)["entries"][0]["logLevel"], "Exception");
    // Demands some text between the header and the closing line break, and keeps the substr
    // offsets below in range.
    ASSERT_GT(callstack.size(), head.size() + 2);
    EXPECT_EQ(callstack.substr(0, head.size()), head);
    EXPECT_EQ(callstack.substr(callstack.size() - 2), "\r\n");
}

TEST_F(Shipping, LevelsAndTheEnableFlagChooseWhatIsShipped) {
    CollectorProcess collector;
    ASSERT_TRUE(collector.running());
    struct Case {
        const char* level;
        const char* enabled;
        std::vector<std::string> shipped;  // by severity name
    };
    // Level 1 ships everything but plain lines, level 2 ships those too, and 0 and 3 both ship
    // nothing. The last row shows that the enable flag overrides the level. The names are in
    // alphabetical order to match the sorted result.
    const Case cases[] = {
        {"0", "1", {}},
        {"1", "1", {"Assert", "Error", "Exception", "Warning"}},
        {"2", "1", {"Assert", "Error", "Exception", "Log", "Warning"}},
        {"3", "1", {}},
        {"2", "0", {}},
    };
    // The collector keeps its list across cases, so this marks where the current case begins: 0
    // for the first two, then 4, then 9.
    size_t seen = 0;
    for (const Case& c : cases) {
        Start(collector.storeUrl(), c.level, c.enabled);
        for (LogType t :
             {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception})
            Debug::Write(t, std::string("entry ") + c.level + c.enabled);
        Settle();
        auto requests = collector.requests();
        std::vector<std::string> shipped;
        for (size_t i = seen; i < requests.size(); ++i) {
            EXPECT_EQ(Body(requests[i]), std::string("entry ") + c.level + c.enabled);
            shipped.push_back(requests[i]["entries"][0]["logLevel"]);
        }
        seen = requests.size();
        std::sort(shipped.begin(), shipped.end());
        EXPECT_EQ(shipped, c.shipped) << "ferrinLogLevel " << c.level << ", ferrin " << c.enabled;
    }
}

TEST_F(Shipping, ActiveFerrinSwitchesWithoutLosingTheSubscription) {
    CollectorProcess collector;
    ASSERT_TRUE(collector.running());
    HCFerrinLogSystem& f = Start(collector.storeUrl(), "1", "0");
    EXPECT_FALSE(f.activeFerrin());
    Debug::LogWarning("while off");
    // The frame has to run before shipping is switched on, so that the queued line is taken out
    // while it is still off.
    harness.Step();  // dequeued and dropped
    f.SetActiveFerrin(true);
    Debug::LogWarning("while on");
    harness.Step();
    Settle();
    auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Body(requests[0]), "while on");

    HCConfigSystem::Instance()->ferrin.Set("0", false);
    // Changing the setting alone is not relied on; this call makes the system take up the new
    // value.
    f.ResetFerrinEnable();
    EXPECT_FALSE(f.activeFerrin());
    f.ShutdownFerrinLogSystem();
    // Switching on after shutdown must not bring the subscription back, so the count below stays
    // at 1.
    f.SetActiveFerrin(true);
    Debug::LogWarning("after shutdown");
    harness.Step();
    Settle();
    EXPECT_EQ(collector.requests().size(), 1u);
}

TEST_F(Shipping, AWorkerThreadsLineShipsOnTheNextFrame) {
    CollectorProcess collector;
    ASSERT_TRUE(collector.running());
    Start(collector.storeUrl(), "1");
    // Joining first guarantees that the line is queued before the checks, so the result does not
    // depend on thread timing.
    std::thread([] { Debug::LogError("from a worker"); }).join();
    EXPECT_FALSE(Sending());  // the logging thread only queued it
    harness.Step();
    EXPECT_TRUE(Sending());
    Settle();
    auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Body(requests[0]), "from a worker");
    EXPECT_EQ(requests[0]["entries"][0]["logLevel"], "Error");
}

TEST_F(Shipping, ASlowCollectorNeverHoldsAFrame) {
    CollectorProcess collector({"--delay-ms", "4000"});
    ASSERT_TRUE(collector.running());
    Start(collector.storeUrl(), "1");
    Debug::LogWarning("first");
    Debug::LogWarning("second");
    harness.Step();
    uint64_t frame = harness.engine().frameCount();
    // Thirty frames must pass well within the four-second delay. Had one of them waited for the
    // answer, the requests would no longer be in progress below.
    harness.Step(30);
    EXPECT_EQ(harness.engine().frameCount(), frame + 30);
    EXPECT_TRUE(Sending());  // both still waiting for the answer
    EXPECT_EQ(platform::WebRequest::activeCount(), 2u);
    // Ends the wait for answers, so Settle need not sit through the rest of the delay.
    collector.Stop();
    Settle();
}

TEST_F(Shipping, ACollectorThatIsDownDropsTheEntryQuietly) {
    LogCapture log;
    // Level 2 ships even plain lines, so a logged send failure would itself be shipped, fail again
    // and keep the cycle going. The single captured line rules that out.
    Start(CollectorProcess::DeadStoreUrl(), "2");
    Debug::LogWarning("nobody listens");
    harness.Step();
    EXPECT_TRUE(Sending());
    Settle();
    harness.Step(5);
    EXPECT_FALSE(Sending());  // no retry, and the failure itself is not shipped
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "nobody listens");
}

TEST_F(Shipping, TheTokenIsNeverLogged) {
    CollectorProcess collector({}, kToken);
    ASSERT_TRUE(collector.running());
    LogCapture log;
    HCConfigSystem* c = HCConfigSystem::Instance();
    c->InitConfigSystem();
    // Lets plain lines through the log gate, so that the config output below is really written and
    // can be searched.
    c->logLevel.Set("2", false);
    Start(collector.storeUrl(), "2");
    // Asking for the token by name and listing the whole config are two ways its value could be
    // printed. Both run after Start, when there is a value to leak.
    c->ExecuteConfig("token");
    c->PrintConfigList();
    Debug::Log("hello");
    Settle();
    EXPECT_TRUE(log.Has("initializing ferrin log system..."));
    EXPECT_FALSE(log.Mentions(kToken));
    for (auto& r : collector.requests()) {
        EXPECT_EQ(r["tokenAccepted"], true);
        EXPECT_EQ(r["raw"].get<std::string>().find(kToken), std::string::npos);
    }
    // Guards against a vacuous pass, as the loop above checks nothing if no request arrived.
    EXPECT_FALSE(collector.requests().empty());
}

TEST(FerrinRequest, SerialisesTheFieldsInOrder) {
    // The lone 0xff byte is not valid UTF-8; it comes out as U+FFFD, the bytes EF BF BD, instead
    // of making serialisation fail. Quotes and line breaks are escaped.
    FerrinRequest r{"p", "1.2", "Error", "line \"one\"\nbad \xff byte", "stack\r\n"};
    EXPECT_EQ(r.ToJson(),
              "{\"projectName\":\"p\",\"projectVersion\":\"1.2\",\"logLevel\":\"Error\","
              "\"body\":\"line \\\"one\\\"\\nbad \xEF\xBF\xBD byte\",\"callstack\":\"stack\\r\\n\"}");
    EXPECT_EQ(HCFerrinLogSystem::Section("Configs", "a"),
              "=========================== <Configs> ===========================\r\na\r\n");
}

}  // namespace
