/*
 * Runs the content downloader against a local server that offers three bundles, and compares the
 * order in which its callbacks fire. The fixture turns each callback into a named event, and
 * Update performs one run from an empty record to "complete" or "failure". Downloads advance only
 * while frames are stepped, so the tests wait by stepping. The last test leaves the downloader's
 * own logic aside and uses it just as the host of a routine that drives a parallel pool.
 */
#include "framework/util/HCAddressablesDownloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/util/HCParallelDownload.h"
#include "platform/assets/Addressables.h"
#include "platform/core/SceneObject.h"
#include "tests/support/Harness.h"
#include "tests/support/ServedContent.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using platform::Addressables;

namespace {

std::string Noise(int bytes) {
    std::string s;
    // The product wraps at 32 bits and its top byte is kept, so neighbouring bytes differ widely.
    // Content that cannot be packed small keeps the transfers large enough to be watched, and the
    // same length gives the same bytes on each call.
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((i * 2654435761u) >> 24);  // does not deflate
    return s;
}

class ContentDownload : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"one", "two", "three"}) {
            served.content.AddBundle(name, {{std::string(name) + ".bin", Noise(120000)}});
            served.content.AddEntry(std::string("Data/") + name, platform::ResourceType::Bytes,
                                    std::string(name) + ".bin", {name});
        }
        // Comes after the loop because the catalog has to list the bundles and entries added
        // there.
        served.content.WriteCatalog();
        downloader = h.scene().CreateObject("downloader")->AddComponent<HCAddressablesDownloader>();
        downloader->onUpdateCatalogComplete += [this] { events.push_back("catalogs"); };
        downloader->onUpdateCatalogFailure += [this] { events.push_back("catalogs failed"); };
        downloader->onDownloadReady += [this](int64_t size) {
            events.push_back("ready");
            readySize = size;
        };
        downloader->onDownloadNotAvailable += [this] { events.push_back("not available"); };
        // Progress goes into its own list: the number of reports depends on timing and would make
        // the event sequence impossible to compare exactly.
        downloader->onDownloadProgress += [this](float p, int64_t, int64_t) { progress.push_back(p); };
        downloader->onDownloadComplete += [this] { events.push_back("complete"); };
        downloader->onDownloadFailure += [this] { events.push_back("failure"); };
    }

    // Frames until the predicate holds (with the network moving in real time), at most 20 s.
    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Runs one update of everything and returns its events.
    std::vector<std::string> Update() {
        // The wait below looks at the last event, so a "complete" left from an earlier run would
        // end it at once.
        events.clear();
        progress.clear();
        downloader->DownloadAsync({{".*", false}});
        EXPECT_TRUE(StepUntil([this] {
            return !events.empty() && (events.back() == "complete" || events.back() == "failure");
        }));
        return events;
    }

    testing_support::Harness h;
    testing_support::TempFolder temp;
    // Must stay declared after temp, whose path it takes: members are built in the order of
    // declaration and destroyed in reverse.
    testing_support::ServedContent served{temp.path()};
    HCAddressablesDownloader* downloader = nullptr;
    std::vector<std::string> events;
    std::vector<float> progress;
    int64_t readySize = 0;
};

using Events = std::vector<std::string>;

TEST_F(ContentDownload, UpdatesCatalogsDownloadsWithRisingProgressThenFindsEverythingCached) {
    // Slowing one bundle spreads the run over many frames, so that more than three progress values
    // arrive and the middle one is already above 0.
    served.Serve({"--slow", "/bundles/two.zip:500"});
    EXPECT_EQ(Update(), (Events{"catalogs", "ready", "complete"}));
    EXPECT_EQ(readySize,
              served.content.size("one") + served.content.size("two") + served.content.size("three"));
    EXPECT_EQ(downloader->LastAddressbleDNDSize(), readySize);
    ASSERT_GT(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress[progress.size() / 2], 0.f);
    EXPECT_FLOAT_EQ(progress.back(), 1.f);

    // With everything in the cache there is nothing to fetch, so the size is 0 and "ready" gives
    // way to "not available", yet the run still ends with "complete".
    EXPECT_EQ(Update(), (Events{"catalogs", "not available", "complete"}));
    EXPECT_EQ(downloader->LastAddressbleDNDSize(), 0);
}

TEST_F(ContentDownload, TriesThreeTimesBeforeItFails) {
    // The number after the path is how many requests go wrong. Two failures leave the third try to
    // succeed, three use up all tries, so both cases end at exactly 3 requests but with different
    // last events.
    const struct {
        const char* fault;
        Events events;
    } cases[] = {
        {"/bundles/one.zip:2", {"catalogs", "ready", "complete"}},
        {"/bundles/one.zip:3:drop", {"catalogs", "ready", "failure"}},
    };
    for (auto& c : cases) {
        // Without this the bundle fetched in the first case would be found in the cache, and the
        // second case would request nothing.
        std::filesystem::remove_all(served.cache);
        served.Serve({"--fail", c.fault});
        EXPECT_EQ(Update(), c.events) << c.fault;
        EXPECT_EQ(served.Counts()["/bundles/one.zip"], 3) << c.fault;
    }
}

TEST_F(ContentDownload, ACatalogCheckThatFailsIsReportedAndTheDownloadStillRuns) {
    served.Serve();
    Update();  // catalogs cached, content downloaded
    // Only the catalog check can fail here: the catalogs cached by the first run still describe
    // the content, and that content is already on disk.
    served.Serve({"--missing", "/catalog.hash"});
    EXPECT_EQ(Update(), (Events{"catalogs failed", "not available", "complete"}));
}

TEST_F(ContentDownload, AParallelPoolOfTwoMakesTheThirdWait) {
    served.Serve({"--slow", "/bundles/one.zip:300", "--slow", "/bundles/two.zip:300", "--slow",
                  "/bundles/three.zip:300"});
    // The keys are resolved through the catalogs, which the downloader updates in the other tests;
    // here that is done directly and finished before the pool starts.
    auto update = Addressables::UpdateCatalogs({});
    update.WaitForCompletion();
    ASSERT_TRUE(update.Succeeded()) << update.error();

    HCParallelDownload pool(2);
    std::vector<HCParallelDownload::Handle> started;
    size_t mostRunning = 0;
    int over = 0;
    pool.onTaskOver += [&](HCParallelDownload::Handle h) {
        EXPECT_TRUE(h.Succeeded()) << h.error();
        ++over;
    };
    auto factory = [&](const std::string& key) {
        // Counts the unfinished downloads before the new one is added, hence the + 1. With a limit
        // of two, the third call may come only once an earlier handle is done, so the peak is 2.
        size_t running = std::count_if(started.begin(), started.end(), [](auto& s) { return !s.IsDone(); });
        mostRunning = std::max(mostRunning, running + 1);
        started.push_back(Addressables::DownloadDependenciesAsync({key}));
        return started.back();
    };
    bool finished = false;
    const std::vector<std::string> keys = {"Data/one", "Data/two", "Data/three"};
    std::function<HCParallelDownload::Handle(const std::string&)> make = factory;
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine, so run,
    // keys and make must stay in scope until finished is true.
    auto run = [&]() -> platform::Routine {
        co_await pool.Download(keys, make);
        finished = true;
    };
    downloader->StartRoutine(run());
    ASSERT_TRUE(StepUntil([&] { return finished; }));
    EXPECT_EQ(started.size(), 3u);
    EXPECT_EQ(mostRunning, 2u);
    EXPECT_EQ(over, 3);
    EXPECT_EQ(pool.runningCount(), 0u);
    EXPECT_EQ(pool.downloadedBytes(),
              served.content.size("one") + served.content.size("two") + served.content.size("three"));
}

}  // namespace
