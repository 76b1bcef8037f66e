/*
 * Drives the file loader's queue against a local server that gives good, failing and wrong
 * answers. Requests enter the queue at once, but a download advances only while frames are
 * stepped, so tests can look at the queue before the first step and then wait for callbacks with
 * StepUntil. Results are judged in three places: the callbacks collected in lists, the files on
 * disk, and the requests the server saw. The last of these tells a kept or shared file from one
 * fetched again.
 */
#include "framework/util/HCFileLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/Resources.h"
#include "platform/render/ImageCodec.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using testing_support::LocalHttpServer;
using testing_support::ReadFile;
namespace fs = std::filesystem;

namespace {

class FileLoader : public ::testing::Test {
protected:
    FileLoader() {
        std::string png = ReadFile(platform::Resources::root() + "/sprites/ui/btn_gray.png");
        server.Route("/img.png", [png](auto&) {
            LocalHttpServer::Response r{200, png};
            r.delaySeconds = 0.3;  // long enough for a second request to find it queued
            return r;
        });
        server.Route("/other.png", [png](auto&) { return LocalHttpServer::Response{200, png}; });
        // The counter is raised before it is compared: calls 1 and 2 get the error and call 3 the
        // picture, just within the loader's three tries. It is atomic because the server may
        // answer outside the test's thread.
        server.Route("/flaky.png", [png, this](auto&) {
            return ++flakyCalls <= 2 ? LocalHttpServer::Response{500, "busy"}
                                     : LocalHttpServer::Response{200, png};
        });
        server.Route("/broken.png", [](auto&) { return LocalHttpServer::Response{500, "down"}; });
        server.Route("/text.png", [](auto&) { return LocalHttpServer::Response{200, "not a picture"}; });
        server.Route("/pack.zip", [this](auto&) { return LocalHttpServer::Response{200, Zip()}; });
        loader = HCFileLoader::Instance();
    }

    // An archive whose top folder is "pack".
    std::string Zip() {
        std::string path = (temp / "served.zip").string();
        auto w = platform::ZipWriter::Create(path);
        (void)w.value()->AddBytes("pack/a.txt", platform::ByteView("alpha"));
        (void)w.value()->AddBytes("pack/sub/b.txt", platform::ByteView("beta"));
        (void)w.value()->Close();
        // Read only after Close, since a zip archive has its directory at the end and would be
        // incomplete before.
        return ReadFile(path);
    }
    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Counts what reached the server, retries included, so an answer from disk leaves the number
    // unchanged.
    size_t Requests(const std::string& path) const {
        auto all = server.requests();
        return std::count_if(all.begin(), all.end(), [&](auto& r) { return r.path == path; });
    }
    // The list is captured by reference and written when the download ends, so it must outlive the
    // request; the fixture's own lists do.
    HCFileLoader::OnDownloadSuccess Succeeded(std::vector<std::string>& into) {
        return HCFileLoader::OnDownloadSuccess([&into](const std::string& path) { into.push_back(path); });
    }
    HCFileLoader::OnDownloadFailed Failed(std::vector<ApiError>& into) {
        return HCFileLoader::OnDownloadFailed(
            [&into](const std::string&, const ApiError& e) { into.push_back(e); });
    }

    testing_support::Harness h;
    testing_support::TempFolder temp;
    LocalHttpServer server;
    std::atomic<int> flakyCalls{0};
    HCFileLoader* loader = nullptr;
    // Built from temp and therefore declared after it. The folder is not created here, so the
    // loader has to make it.
    std::string dir = (temp / "pictures").string();
    std::vector<std::string> done, doneToo;
    std::vector<ApiError> failed;
};

TEST_F(FileLoader, EqualImageRequestsShareOneDownloadAndAKeptFileAnswersAtOnce) {
    loader->LoadQueueImage(dir, "pic", server.url("/img.png"), Succeeded(done), Failed(failed), "png");
    // Differs from the first request in its callbacks and in the dot of the extension. Both lead
    // to the same file, so the callbacks join the entry already queued.
    loader->LoadQueueImage(dir, "pic", server.url("/img.png"), Succeeded(doneToo), Failed(failed), ".png");
    EXPECT_EQ(loader->queue().size(), 1u);
    // Waits for the first callback only: the second must have fired by the same frame, or the
    // check of doneToo fails.
    ASSERT_TRUE(StepUntil([&] { return !done.empty(); }));
    std::string file = (fs::path(dir) / "pic.png").string();  // the dot put in front of "png"
    EXPECT_EQ(done, std::vector<std::string>{file});
    EXPECT_EQ(doneToo, std::vector<std::string>{file});
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(Requests("/img.png"), 1u);
    auto picture = platform::ImageCodec::Decode(platform::ByteView(ReadFile(file)), "pic", {});
    EXPECT_TRUE(picture) << picture.error();
    // No partial file may remain beside the finished one, as only the final name marks a picture
    // as kept.
    EXPECT_FALSE(fs::exists(file + ".part"));

    loader->LoadQueueImage(dir, "pic", server.url("/img.png"), Succeeded(done), Failed(failed), ".png");
    EXPECT_EQ(done.size(), 2u);  // there already: no frame, no request
    EXPECT_EQ(Requests("/img.png"), 1u);
}

TEST_F(FileLoader, WithdrawnCallbacksDropAQueuedRequestButNotTheOneBeingServed) {
    // The callbacks are kept in variables because withdrawing one needs the same object that was
    // registered. servedFail and queuedFail write to the same list but are still two separate
    // callbacks.
    auto servedOk = Succeeded(done);
    auto servedFail = Failed(failed);
    auto queuedOk = Succeeded(doneToo);
    auto queuedFail = Failed(failed);
    loader->LoadQueueImage(dir, "served", server.url("/img.png"), servedOk, servedFail, ".png");
    loader->LoadQueueImage(dir, "queued", server.url("/other.png"), queuedOk, queuedFail, ".png");
    ASSERT_EQ(loader->queue().size(), 2u);
    // After both loops neither request has a listener. The one at the head is already being served
    // and stays, while the waiting one is dropped, so the queue goes from 2 to 1.
    for (auto* ok : {&servedOk, &queuedOk}) loader->RemoveSuccessEvent(*ok);
    for (auto* fail : {&servedFail, &queuedFail}) loader->RemoveFailedEvent(*fail);
    EXPECT_EQ(loader->queue().size(), 1u);

    // The download in progress runs to its end without telling anyone. Its file is still stored,
    // and the dropped request never reaches the server.
    ASSERT_TRUE(StepUntil([&] { return loader->queue().empty(); }));
    EXPECT_TRUE(done.empty() && doneToo.empty() && failed.empty());
    EXPECT_TRUE(fs::exists(fs::path(dir) / "served.png"));
    EXPECT_EQ(Requests("/other.png"), 0u);
}

TEST_F(FileLoader, ImagesAreTriedThreeTimesAndWhatIsNoPictureFails) {
    const struct {
        const char* path;
        bool ok;
        platform::WebRequest::Result result;
        long status;
        const char* body;
    } cases[] = {
        {"/flaky.png", true, {}, 0, ""},
        {"/broken.png", false, platform::WebRequest::Result::ProtocolError, 500, "down"},
        {"/text.png", false, platform::WebRequest::Result::DataProcessingError, 0, "Get Texture Failed."},
    };
    for (auto& c : cases) {
        done.clear();
        failed.clear();
        // Cuts the name out between the slash and the dot: for "/flaky.png" the dot is at 6, so 5
        // characters from position 1 give "flaky".
        std::string name = std::string(c.path).substr(1, std::string(c.path).find('.') - 1);
        loader->LoadQueueImage(dir, name, server.url(c.path), Succeeded(done), Failed(failed), ".png");
        ASSERT_TRUE(StepUntil([&] { return done.size() + failed.size() > 0; })) << c.path;
        EXPECT_EQ(done.size(), c.ok ? 1u : 0u) << c.path;
        EXPECT_EQ(fs::exists(fs::path(dir) / (name + ".png")), c.ok) << c.path;
        if (c.ok) continue;
        ASSERT_EQ(failed.size(), 1u) << c.path;
        EXPECT_EQ(failed[0].result, c.result) << c.path;
        EXPECT_EQ(failed[0].responseCode, c.status) << c.path;
        EXPECT_EQ(failed[0].resBody, c.body) << c.path;
    }
    EXPECT_EQ(Requests("/flaky.png"), 3u);
    EXPECT_EQ(Requests("/broken.png"), 3u);
    // Content refused as no picture must not stay behind under its temporary name either.
    EXPECT_FALSE(fs::exists(fs::path(dir) / "text.png.part"));
}

TEST_F(FileLoader, ArchivesUnpackIntoTheirFileNameAndBadNamesAreRefused) {
    loader->LoadQueueZip(dir, "levels", server.url("/pack.zip"), Succeeded(done), Failed(failed));
    ASSERT_TRUE(StepUntil([&] { return !done.empty() || !failed.empty(); }));
    // The callback gets the folder, not the archive. The archive's top folder "pack" is replaced
    // by the requested name, so its files lie directly under "levels", and the zip itself is
    // deleted.
    ASSERT_EQ(done, std::vector<std::string>{(fs::path(dir) / "levels").string()});
    EXPECT_EQ(ReadFile(fs::path(dir) / "levels" / "sub" / "b.txt"), "beta");
    EXPECT_FALSE(fs::exists(fs::path(dir) / "pack"));
    EXPECT_FALSE(fs::exists(fs::path(dir) / "levels.zip"));
    // An existing folder counts as the finished result, so the callback runs within this call and
    // no frame is needed.
    loader->LoadQueueZip(dir, "levels", server.url("/pack.zip"), Succeeded(done), Failed(failed));
    EXPECT_EQ(done.size(), 2u);  // already there
    EXPECT_EQ(Requests("/pack.zip"), 1u);

    // These names would leave the folder, reach into a subfolder or name nothing. Both calls must
    // fail before they return, with nothing queued, as no frame is stepped in this loop.
    for (const char* bad : {"../escape", "a/b", "..", ""}) {
        failed.clear();
        loader->LoadQueueZip(dir, bad, server.url("/pack.zip"), Succeeded(done), Failed(failed));
        // Here the extension holds a path as well, so it is not only the name that could lead out
        // of the folder.
        loader->LoadQueueImage(dir, bad, server.url("/img.png"), Succeeded(done), Failed(failed), "/../../x");
        ASSERT_EQ(failed.size(), 2u) << bad;
        EXPECT_EQ(failed[0].resBody, "Bad File Name.") << bad;
    }
    EXPECT_TRUE(loader->queue().empty());
    EXPECT_FALSE(fs::exists(temp / "escape"));
    // Still the one request from the first unpacking: a refused name is turned down before
    // anything is fetched.
    EXPECT_EQ(Requests("/pack.zip"), 1u);
}

TEST_F(FileLoader, ALoaderSwitchedOffAndOnServesItsQueueOnTheNextRequest) {
    loader->LoadQueueImage(dir, "first", server.url("/img.png"), Succeeded(done), Failed(failed), ".png");
    // One frame starts the download, and the 0.3 s delay of this route keeps it unfinished when
    // the object is switched off.
    h.Step();
    loader->gameObject()->SetActive(false);  // ends its routine mid-download
    h.Step();
    loader->gameObject()->SetActive(true);
    // Switching the object on again does not resume the queue by itself; this request does.
    // "first" still stands at the head, so it is served again before "second", and both succeed.
    loader->LoadQueueImage(dir, "second", server.url("/other.png"), Succeeded(done), Failed(failed), ".png");
    ASSERT_TRUE(StepUntil([&] { return done.size() == 2; }));
    EXPECT_EQ(done[0], (fs::path(dir) / "first.png").string());
    EXPECT_TRUE(failed.empty());
}

}  // namespace
