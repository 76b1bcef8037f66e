/*
 * Runs Addressables against a catalog and bundles fetched from a test server, and checks what ends
 * up in the cache. The fixture writes the content, Serve starts the server with optional faults,
 * and UpdateCatalog fetches the catalog that later loads depend on. Tests then judge the outcome
 * by handle status, by the server's request counts and by the files in the cache folder. Bad
 * content is made by rewriting served files after the catalog was written, and UseCatalog plays a
 * new start on the same cache.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/assets/Addressables.h"
#include "platform/crypto/Digest.h"
#include "platform/net/WebRequest.h"
#include "tests/support/ServedContent.h"
#include "tests/support/TempFolder.h"

using namespace platform;
namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

using TextHandle = AsyncOperationHandle<std::shared_ptr<const TextAsset>>;

class AddressablesRemoteTest : public ::testing::Test {
protected:
    // A needs only the small bundle, B only the big one, and Both needs the two together. Both
    // carries no label, so "all" finds two locations, not three. The catalog is written last, once
    // it has all bundles and entries.
    void SetUp() override {
        content.AddBundle("small", {{"texts/a.txt", "alpha"}});
        std::string big;
        // The bytes must not compress, or the packed bundle would be too small for a slowed or
        // stalled download to be caught partway.
        for (int i = 0; i < 300000; ++i)
            big += static_cast<char>((i * 2654435761u) >> 24);  // does not deflate
        content.AddBundle("big", {{"data/b.bin", big}, {"texts/b.txt", "beta"}});
        content.AddEntry("A", ResourceType::TextAsset, "texts/a.txt", {"small"}, {"all"});
        content.AddEntry("B", ResourceType::TextAsset, "texts/b.txt", {"big"}, {"all"});
        content.AddEntry("Both", ResourceType::TextAsset, "texts/b.txt", {"big", "small"});
        content.WriteCatalog();
    }

    void Serve(std::vector<std::string> faults = {}) { served.Serve(std::move(faults)); }
    void UseCatalog() { served.UseCatalog(); }
    nlohmann::json Counts() { return served.Counts(); }
    // The empty list names no catalog, which updates the configured one. Tests that need the
    // server's content call this after Serve.
    void UpdateCatalog() {
        auto update = Addressables::UpdateCatalogs({});
        update.WaitForCompletion();
        ASSERT_TRUE(update.Succeeded()) << update.error();
    }
    // The cached bundles, each checked to be complete: its name is its content's hash.
    std::vector<std::string> CachedBundles() {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code overload a missing folder gives an empty loop instead of an
        // exception, so "nothing cached" can be checked before the folder exists.
        for (auto& f : fs::directory_iterator(cache / "bundles", ec)) {
            names.push_back(f.path().filename().string());
            std::string bytes = ReadFile(f.path());
            EXPECT_EQ(Digest::Hex(Digest::Sha256(ByteView(bytes))) + ".bundle", names.back());
        }
        // Directory order is unspecified; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempFolder temp;
    // Built on the temp folder, so it has to be declared after it: members are created in this
    // order and destroyed in reverse. The three references below point into this object.
    testing_support::ServedContent served{temp.path()};
    testing_support::ContentFolder& content = served.content;
    const fs::path& cache = served.cache;
    const std::string& catalogUrl = served.catalogUrl;
};

TEST_F(AddressablesRemoteTest, CatalogsUpdateByTheirHashFileAndStayCachedOffline) {
    Serve();
    auto check = Addressables::CheckForCatalogUpdates();
    check.WaitForCompletion();
    ASSERT_TRUE(check.Succeeded()) << check.error();
    EXPECT_EQ(check.Result(), std::vector<std::string>{catalogUrl});  // nothing cached yet

    UpdateCatalog();
    ASSERT_EQ(Addressables::ResourceLocators().size(), 1u);
    EXPECT_EQ(Addressables::ResourceLocators()[0]->locatorId(), "catalog.json");
    check = Addressables::CheckForCatalogUpdates();
    check.WaitForCompletion();
    EXPECT_TRUE(check.Result().empty());

    // A new start without the server: the cached catalog is there.
    served.Stop();
    UseCatalog();
    ASSERT_EQ(Addressables::ResourceLocators().size(), 1u);
    EXPECT_EQ(Addressables::LoadResourceLocationsAsync("all").Result().size(), 2u);
    // The cached catalog still answers lookups, but comparing it with the server needs the server,
    // so this check fails.
    check = Addressables::CheckForCatalogUpdates();
    check.WaitForCompletion();
    EXPECT_EQ(check.Status(), AsyncOperationStatus::Failed);
}

TEST_F(AddressablesRemoteTest, ABadOrMissingCatalogIsRefusedAndTheLoadedOneStays) {
    Serve();
    UpdateCatalog();
    std::string good = ReadFile(content.root() / "catalog.json");

    // A catalog that does not match its hash file, then one that does not parse, then none.
    WriteFile(content.root() / "catalog.json", good + " ");
    // The added space leaves the JSON valid, so only the comparison with the hash file can refuse
    // it.
    auto update = Addressables::UpdateCatalogs({});
    update.WaitForCompletion();
    EXPECT_EQ(update.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(update.error().find("does not match its hash"), std::string::npos) << update.error();

    // The id is one character over the cap. The hash file is rewritten to match this text, so the
    // hash check passes and the refusal has to come from parsing.
    std::string broken = R"({"entries":[{"address":"A","type":"TextAsset","id":")" +
                         std::string(ContentCatalog::kMaxInternalIdLength + 1, 'x') + "\"}]}";
    WriteFile(content.root() / "catalog.json", broken);
    WriteFile(content.root() / "catalog.hash", Digest::Hex(Digest::Sha256(ByteView(broken))));
    update = Addressables::UpdateCatalogs({});
    update.WaitForCompletion();
    EXPECT_EQ(update.Status(), AsyncOperationStatus::Failed);

    fs::remove(content.root() / "catalog.json");
    update = Addressables::UpdateCatalogs({});
    update.WaitForCompletion();
    EXPECT_EQ(update.Status(), AsyncOperationStatus::Failed);
    EXPECT_FALSE(Addressables::UpdateCatalogs({"https://elsewhere.example/c.json"}).Succeeded());

    // Still the good one, from the cache.
    ASSERT_EQ(Addressables::ResourceLocators().size(), 1u);
    EXPECT_EQ(Addressables::LoadResourceLocationsAsync("all").Result().size(), 2u);
}

TEST_F(AddressablesRemoteTest, DependenciesDownloadAsAUnionWithProgressAndThenCountAsCached) {
    Serve({"--slow", "/bundles/big.zip:600"});
    UpdateCatalog();
    auto size = Addressables::GetDownloadSizeAsync({"A", "Both"});
    EXPECT_EQ(size.Result(), content.size("small") + content.size("big"));  // each bundle once

    // Pumped by hand rather than with WaitForCompletion, so that progress can be sampled between
    // the pumps.
    auto download = Addressables::DownloadDependenciesAsync({"A", "Both"});
    std::vector<float> seen;
    while (!download.IsDone()) {
        seen.push_back(download.GetDownloadStatus().Percent());
        WebRequest::PumpAll();
        detail::PumpOperations();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(download.Succeeded()) << download.error();
    // Progress must never go backwards, and at least three samples must lie strictly between 5%
    // and 95%; a jump from 0 to 1 would fail.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.05f && p < 0.95f; }), 2);
    EXPECT_FLOAT_EQ(download.GetDownloadStatus().Percent(), 1.f);

    // "all" covers A and B, whose bundles are the two just fetched, so nothing is left to
    // download.
    EXPECT_EQ(Addressables::GetDownloadSizeAsync({"all"}).Result(), 0);
    auto again = Addressables::DownloadDependenciesAsync({"all"});
    EXPECT_TRUE(again.Succeeded());
    // Still one request after the second download call: cached bundles are not asked for again.
    EXPECT_EQ(Counts()["/bundles/big.zip"], 1);
    auto b = Addressables::LoadAssetAsync<std::shared_ptr<const TextAsset>>("B");
    ASSERT_TRUE(b.Succeeded()) << b.error();
    EXPECT_EQ(b.Result()->text, "beta");
    EXPECT_EQ(CachedBundles().size(), 2u);
}

TEST_F(AddressablesRemoteTest, ABundleThatDoesNotMatchItsCatalogIsNeverCached) {
    Serve();
    UpdateCatalog();
    // Same length, other bytes: only the hash can tell.
    std::string bytes = ReadFile(content.root() / "bundles" / "small.zip");
    // Flips the lowest bit of the last byte.
    bytes.back() ^= 1;
    WriteFile(content.root() / "bundles" / "small.zip", bytes);

    auto a = Addressables::LoadAssetAsync<std::shared_ptr<const TextAsset>>("A");  // downloads first
    a.WaitForCompletion();
    EXPECT_EQ(a.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(a.error().find("hash"), std::string::npos) << a.error();
    EXPECT_TRUE(CachedBundles().empty());
    // The refused bundle still counts in full as something to download.
    EXPECT_EQ(Addressables::GetDownloadSizeAsync({"A"}).Result(), content.size("small"));
}

TEST_F(AddressablesRemoteTest, ADownloadKilledInTheMiddleOfABundleIsFetchedAgainInFull) {
    Serve({"--stall", "/bundles/big.zip:1"});
    fs::path midway = temp / "midway";
    // The download runs in a process of its own because only a SIGKILL ends it with no chance to
    // tidy up the cache.
    pid_t child = fork();
    if (child == 0) {
        // A fresh process that downloads until it holds half of the big bundle, then waits to be killed.
        auto update = Addressables::UpdateCatalogs({});
        update.WaitForCompletion();
        auto download = Addressables::DownloadDependenciesAsync({"B"});
        while (!download.IsDone()) {
            WebRequest::PumpAll();
            detail::PumpOperations();
            // The file tells the parent that bytes have arrived; after the fork the two processes
            // no longer share memory.
            if (download.GetDownloadStatus().downloadedBytes > 0) WriteFile(midway, "");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // _exit skips destructors and exit handlers, so the child cannot tear down the fixture
        // that the parent still uses.
        _exit(3);  // the download ended before the kill: the test fails on this status
    }
    // Must precede the kill: a failed fork returns -1, and kill with -1 signals every process it
    // may reach.
    ASSERT_GT(child, 0);
    // Waits at most 1000 * 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && !fs::exists(midway); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child and yields the status that tells a kill from an exit of its own.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own with " << WEXITSTATUS(status);
    ASSERT_TRUE(fs::exists(midway));

    UseCatalog();  // the next start, on the catalog the child cached
    // The half-fetched bundle must not appear among the finished ones, and its full size is still
    // to be downloaded.
    EXPECT_TRUE(CachedBundles().empty());
    EXPECT_EQ(Addressables::GetDownloadSizeAsync({"B"}).Result(), content.size("big"));
    auto download = Addressables::DownloadDependenciesAsync({"B"});
    download.WaitForCompletion();
    ASSERT_TRUE(download.Succeeded()) << download.error();
    // One request came from the killed child and one from this download.
    EXPECT_EQ(Counts()["/bundles/big.zip"], 2);
    EXPECT_EQ(CachedBundles(), std::vector<std::string>{content.hash("big") + ".bundle"});
}

}  // namespace
