/*
 * DownloadAsync runs Update as a named routine, which goes through catalogs, key selection, size
 * and download in that order. Each stage reports through events, and the listeners learn the total
 * size before the first progress event. lastSize_ and tryCount belong to the current run and are
 * reset at its start.
 */
#include "framework/util/HCAddressablesDownloader.h"

#include "framework/log/HCLogUtility.h"
#include "platform/assets/Addressables.h"

namespace HALCY::Common {

using platform::Addressables;

namespace {
constexpr const char* kTag = "Addressables";
constexpr double kProgressPoll = 0.03;  // seconds
}  // namespace

void HCAddressablesDownloader::DownloadAsync(std::vector<HCRegexDownloadRule> rules) {
    // Two runs at once would share tryCount and lastSize_, so the old one is stopped under the
    // same name.
    StopRoutine("DownloadAsync");
    StartRoutine("DownloadAsync", Update(std::move(rules)));
}

std::vector<std::string> HCAddressablesDownloader::GetLocations(
    const std::vector<HCRegexDownloadRule>& rules) const {
    std::vector<std::string> keys;
    for (const platform::ContentCatalog* catalog : Addressables::ResourceLocators())
        for (const HCRegexDownloadRule& rule : rules) {
            auto picked = rule.GetDownloadableKeys(*catalog);
            keys.insert(keys.end(), picked.begin(), picked.end());
        }
    return keys;
}

// Measures against the catalogs loaded now; it does not look for newer ones.
platform::AsyncOperationHandle<int64_t> HCAddressablesDownloader::GetDownloadSizeAsync(
    const std::vector<HCRegexDownloadRule>& rules) const {
    return Addressables::GetDownloadSizeAsync(GetLocations(rules));
}

// A run that reaches its end raises exactly one of the two catalog events. Finding nothing to
// update counts as complete.
platform::Routine HCAddressablesDownloader::UpdateCatalogs() {
    HCLogUtility::TagLog(kTag, "Check for catalog updates from remote path");
    auto check = Addressables::CheckForCatalogUpdates();
    co_await check;
    if (!check.Succeeded()) {
        HCLogUtility::TagLogError(kTag, "{0}", check.error());
        onUpdateCatalogFailure();
        co_return;
    }
    // Copied out first, because the handle's result is not to be used after Release.
    std::vector<std::string> changed = check.Result();
    check.Release();
    if (changed.empty()) {
        HCLogUtility::TagLog(kTag, "No updated catalog");
        onUpdateCatalogComplete();
        co_return;
    }
    std::string names;
    for (auto& name : changed) names += (names.empty() ? "" : ",") + name;
    HCLogUtility::TagLog(kTag, "Updating Catalog... {0}", names);
    auto update = Addressables::UpdateCatalogs(changed);
    co_await update;
    // A catalog that could not be updated is a failure, not a completion.
    if (!update.Succeeded()) {
        HCLogUtility::TagLogError(kTag, "{0}", update.error());
        onUpdateCatalogFailure();
        co_return;
    }
    onUpdateCatalogComplete();
}

platform::Routine HCAddressablesDownloader::Update(std::vector<HCRegexDownloadRule> rules) {
    lastSize_ = 0;
    tryCount = 0;
    co_await UpdateCatalogs();  // the download goes on with the catalogs loaded, updated or not

    // Selected only after the catalog step, since an updated catalog can hold other keys.
    std::vector<std::string> keys = GetLocations(rules);
    auto size = Addressables::GetDownloadSizeAsync(keys);
    co_await size;
    lastSize_ = size.Result();
    bool failed = false;
    if (lastSize_ <= 0) {
        // Completion is raised as well, so a listener that only waits for the end needs no special
        // case.
        onDownloadNotAvailable();
        onDownloadComplete();
        co_return;
    }
    onDownloadReady(lastSize_);
    HCLogUtility::TagLog(kTag, "Update size is {0:n0} bytes", lastSize_);
    // tryCount also ends the loop. A failure followed by a success takes it 0, 1, 3 with failed
    // still false; three failures take it 1, 2, 3, and the last sets failed.
    while (tryCount < MAX_TRYCOUNT) {
        auto download = Addressables::DownloadDependenciesAsync(keys);
        while (!download.IsDone()) {
            // Read before the wait, so each event in this loop carries figures at least 0.03 s
            // old.
            platform::DownloadStatus status = download.GetDownloadStatus();
            co_await platform::WaitRealtime(kProgressPoll);
            onDownloadProgress(status.Percent(), status.downloadedBytes, status.totalBytes);
        }
        if (download.Succeeded()) {
            // The last poll was read before the end: say that it is all there.
            platform::DownloadStatus status = download.GetDownloadStatus();
            onDownloadProgress(1.f, status.totalBytes, status.totalBytes);
            tryCount = MAX_TRYCOUNT;
        } else {
            HCLogUtility::TagLogWarning(kTag, "{0}", download.error());
            if (++tryCount == MAX_TRYCOUNT) failed = true;
        }
        // Each attempt releases its own handle, and a retry starts with a new one.
        download.Release();
    }
    if (failed)
        onDownloadFailure();
    else
        onDownloadComplete();
}

}  // namespace HALCY::Common
