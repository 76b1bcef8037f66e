/*
 * Takes download requests into one list and serves them from the front in a single routine, so
 * queued transfers run one at a time. Enqueue answers, joins or appends a request and makes sure
 * the routine runs; LoadQueueFiles awaits LoadImage or LoadZip for the front entry, and both get
 * their bytes through Fetch. The front entry stays in the list until its callbacks have run, which
 * lets later callers join it and lets the routine keep a pointer to it. Withdrawing callbacks must
 * therefore leave that entry in place.
 */
#include "framework/util/HCFileLoader.h"

#include <filesystem>

#include "framework/log/HCLogUtility.h"
#include "framework/util/HCZipUtility.h"
#include "platform/net/WebRequest.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture.h"
#include "platform/storage/AtomicFile.h"

namespace fs = std::filesystem;

namespace HALCY::Common {
namespace {

using Result = platform::WebRequest::Result;

// 256 times 2^20, or 268,435,456 bytes. The whole archive is held in memory before it is written,
// so this caps that too.
constexpr size_t kMaxArchiveBytes = 256u << 20;

// A name from a caller's data that stays in its folder.
bool IsPlainName(const std::string& name) {
    // Both separators are refused on every platform. A NUL is refused because system calls end a
    // path there, so the file opened would differ from the name checked. Dots inside a name pass,
    // as in "a..b".
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// "jpg" becomes ".jpg" and ".jpg" stays as it is, so a second pass changes nothing; an empty
// extension becomes ".".
std::string Dotted(std::string extension) {
    if (!extension.starts_with(".")) extension.insert(extension.begin(), '.');
    return extension;
}

// Gives a failure found on this side the shape of a failed request: response code 0, no error
// text, the reason in the body.
ApiError Refused(const std::string& body) { return ApiError(Result::DataProcessingError, 0, "", body); }

// The error_code form does not throw; a path that cannot be examined reads as absent, so the
// download is tried.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

void HCFileLoader::LoadQueueImage(const std::string& localPath, const std::string& fileName,
                                  const std::string& url, OnDownloadSuccess onSuccess,
                                  OnDownloadFailed onFailed, std::string extension) {
    Enqueue({FILE_TYPE::IMG,
             localPath,
             fileName,
             Dotted(std::move(extension)),
             url,
             {std::move(onSuccess)},
             {std::move(onFailed)}});
}

void HCFileLoader::LoadQueueZip(const std::string& localPath, const std::string& fileName,
                                const std::string& url, OnDownloadSuccess onSuccess,
                                OnDownloadFailed onFailed) {
    // With no extension the target is the unpacked folder itself: "pack" is looked for as "pack",
    // while LoadZip writes the archive to "pack.zip".
    Enqueue({FILE_TYPE::ZIP, localPath, fileName, "", url, {std::move(onSuccess)}, {std::move(onFailed)}});
}

void HCFileLoader::Enqueue(DownloadInfo info) {
    std::string name = info.fileName + info.extension;
    std::string target = (fs::path(info.localPath) / name).string();
    // Tests the joined name, so an extension cannot bring in a separator either, and comes before
    // Exists, so a refused name is not looked up on disk.
    if (!IsPlainName(name)) {
        HCLogUtility::LogError("Refused the file name {0}", name);
        info.onFailedEvents.front()(target, Refused("Bad File Name."));
        return;
    }
    if (Exists(target)) {
        HCLogUtility::Log("Already Download {0}", target);
        info.onSuccessEvents.front()(target);
        return;
    }
    // Equality covers type, url and path, not callbacks. The same path with another url is queued
    // separately; if the first download succeeds, the second finds the file and succeeds without a
    // transfer.
    auto same = std::find(requestQueue.begin(), requestQueue.end(), info);
    if (same != requestQueue.end()) {
        same->onSuccessEvents.push_back(std::move(info.onSuccessEvents.front()));
        same->onFailedEvents.push_back(std::move(info.onFailedEvents.front()));
    } else {
        requestQueue.push_back(std::move(info));
    }
    // Asked each time: a loader switched off and on again has lost its routine.
    if (!IsRoutineRunning("LoadQueueFiles")) StartLoadQueueFiles();
}

template <class Callback>
void HCFileLoader::RemoveCallback(std::vector<Callback> DownloadInfo::*list, const Callback& callback) {
    // Runs from the back: erase returns the following entry, so the next step lands on the one
    // before the erased entry.
    for (auto it = requestQueue.end(); it != requestQueue.begin();) {
        --it;
        size_t before = it->onSuccessEvents.size() + it->onFailedEvents.size();
        std::erase((*it).*list, callback);
        bool emptied = before > 0 && it->onSuccessEvents.empty() && it->onFailedEvents.empty();
        // The first entry is kept even when emptied, as LoadQueueFiles may hold a pointer to it;
        // that routine drops it later.
        if (emptied && it != requestQueue.begin()) it = requestQueue.erase(it);
    }
}

void HCFileLoader::RemoveSuccessEvent(const OnDownloadSuccess& onSuccess) {
    RemoveCallback(&DownloadInfo::onSuccessEvents, onSuccess);
}

void HCFileLoader::RemoveFailedEvent(const OnDownloadFailed& onFailed) {
    RemoveCallback(&DownloadInfo::onFailedEvents, onFailed);
}

// Enqueue looks for the routine under this same name, so the two must match or each request would
// start another one.
void HCFileLoader::StartLoadQueueFiles() { StartRoutine("LoadQueueFiles", LoadQueueFiles()); }

platform::Routine HCFileLoader::LoadQueueFiles() {
    while (!requestQueue.empty()) {
        // std::list keeps this reference valid while other entries are added or erased during the
        // awaits below.
        auto& front = requestQueue.front();
        if (front.onSuccessEvents.empty() && front.onFailedEvents.empty()) {
            requestQueue.pop_front();
            continue;
        }
        // The lists are read when the download ends: callbacks added meanwhile are called too.
        auto* served = &front;
        OnDownloadSuccess success([served](const std::string& path) {
            // Loops over a copy, since a callback may add or withdraw callbacks on this same entry
            // and change the list.
            auto callbacks = served->onSuccessEvents;
            for (auto& c : callbacks) c(path);
        });
        OnDownloadFailed failed([served](const std::string& path, const ApiError& error) {
            auto callbacks = served->onFailedEvents;
            for (auto& c : callbacks) c(path, error);
        });
        if (front.fileType == FILE_TYPE::IMG)
            co_await LoadImage(front.localPath, front.fileName, front.url, success, failed, front.extension);
        else if (front.fileType == FILE_TYPE::ZIP)
            co_await LoadZip(front.localPath, front.fileName, front.url, success, failed);
        requestQueue.pop_front();
    }
}

// The url is taken by value so that it lives across the awaits; body and failure point at the
// caller's variables, which must outlast this routine.
platform::Routine HCFileLoader::Fetch(std::string url, size_t maxBytes, std::string* body,
                                      std::optional<ApiError>* failure) {
    for (int attempt = 0; attempt < RETRY_COUNT; ++attempt) {
        platform::WebRequest request = platform::WebRequest::Get(url);
        request.SetMaxResponseBytes(maxBytes);
        co_await request.Send();
        if (request.result() == Result::Success) {
            *body = request.downloadText();
            // Clears what earlier attempts left: after two failures and a success the caller must
            // see no failure.
            failure->reset();
            co_return;
        }
        failure->emplace(request.result(), request.responseCode(), request.error(), request.downloadText());
    }
}

platform::Routine HCFileLoader::LoadImage(std::string localPath, std::string fileName, std::string url,
                                          OnDownloadSuccess onSuccess, OnDownloadFailed onFail,
                                          std::string extension) {
    std::string savePath = (fs::path(localPath) / (fileName + Dotted(extension))).string();
    HCLogUtility::Log("Download Image File : {0} url = {1}", savePath, url);
    // Asked again because the file may have appeared while the request waited, and a direct call
    // has not been through Enqueue.
    if (Exists(savePath)) {
        HCLogUtility::Log("Already Download {0}", savePath);
        onSuccess(savePath);
        co_return;
    }
    std::error_code ec;
    fs::create_directories(localPath, ec);
    const platform::ImageCodec::Limits limits;
    std::string body;
    std::optional<ApiError> failure;
    // The same limits cap the transfer here and the decoding below.
    co_await Fetch(url, limits.maxBytes, &body, &failure);
    if (failure) {
        onFail(savePath, *failure);
        co_return;
    }
    HCLogUtility::Log("Downloading of {0} is completed.", fileName);
    auto texture = platform::ImageCodec::Decode(platform::ByteView(body), fileName, limits);
    if (!texture) {
        HCLogUtility::LogError("{0}", texture.error());
        onFail(savePath, Refused("Get Texture Failed."));
        co_return;
    }
    // Written beside the target and renamed, so a file there is always a whole picture.
    std::string temp = savePath + ".part";
    auto saved = platform::ImageCodec::SavePng(*texture.value(), temp);
    // A successful rename clears ec, so an error left by create_directories does not count against
    // a saved picture.
    if (saved) fs::rename(temp, savePath, ec);
    if (!saved || ec) {
        fs::remove(temp, ec);
        HCLogUtility::LogError("{0}", saved ? "cannot move the picture to " + savePath : saved.error());
        onFail(savePath, Refused("Get Texture Failed."));
        co_return;
    }
    onSuccess(savePath);
}

platform::Routine HCFileLoader::LoadZip(std::string localPath, std::string fileName, std::string url,
                                        OnDownloadSuccess onSuccess, OnDownloadFailed onFail) {
    std::string savePath = (fs::path(localPath) / fileName).string();
    HCLogUtility::Log("Download Zip File : {0}\nurl = {1}", savePath, url);
    if (Exists(savePath)) {
        HCLogUtility::Log("\nAlready Download {0}", savePath);
        onSuccess(savePath);
        co_return;
    }
    std::error_code ec;
    fs::create_directories(localPath, ec);
    std::string body;
    std::optional<ApiError> failure;
    co_await Fetch(url, kMaxArchiveBytes, &body, &failure);
    if (failure) {
        onFail(savePath, *failure);
        co_return;
    }
    HCLogUtility::Log("\nDownloading of {0} is completed.", fileName);
    auto written = platform::WriteFileAtomically(savePath + ".zip", platform::ByteView(body));
    HCLogUtility::Log("Start Unzip to {0}", savePath);
    // A failed write skips the unpacking, so an older archive at that path is not unpacked in its
    // place.
    if (!written || !HCZipUtility::UncompressFromZip(savePath + ".zip", localPath, fileName, "", true)) {
        if (!written) HCLogUtility::LogError("{0}", written.error());
        onFail(savePath, Refused("UnZip Failed."));
        co_return;
    }
    onSuccess(savePath);
}

}  // namespace HALCY::Common
