#pragma once
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "framework/HCSingleton.h"
#include "framework/net/ApiError.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace HALCY::Common {

// Downloads images (kept as PNG files) and zip archives (kept unpacked as folders) into local
// folders, one request at a time with up to three attempts each, and tells every caller waiting
// for the same file. A file or folder that exists counts as downloaded; both are written under a
// temporary name first and renamed when complete, so that holds. File names come from callers'
// data: one with a folder separator or ".." is refused.
class HCFileLoader : public HCSingleton<HCFileLoader> {
    JB_COMPONENT(HCFileLoader)

public:
    enum class FILE_TYPE { NONE = 0, IMG = 1, ZIP = 2 };

    using OnDownloadSuccess = platform::Delegate<void(const std::string& savePath)>;
    using OnDownloadFailed = platform::Delegate<void(const std::string& savePath, const ApiError& error)>;

    struct DownloadInfo {
        FILE_TYPE fileType = FILE_TYPE::NONE;
        std::string localPath;
        std::string fileName;
        std::string extension;  // images only; begins with "."
        std::string url;
        std::vector<OnDownloadSuccess> onSuccessEvents;
        std::vector<OnDownloadFailed> onFailedEvents;

        std::string localFullPath() const { return localPath + fileName + extension; }
        bool operator==(const DownloadInfo& o) const {
            return fileType == o.fileType && url == o.url && localFullPath() == o.localFullPath();
        }
    };

    static constexpr int RETRY_COUNT = 3;

    void LoadQueueImage(const std::string& localPath, const std::string& fileName, const std::string& url,
                        OnDownloadSuccess onSuccess, OnDownloadFailed onFailed,
                        std::string extension = ".png");
    void LoadQueueZip(const std::string& localPath, const std::string& fileName, const std::string& url,
                      OnDownloadSuccess onSuccess, OnDownloadFailed onFailed);
    // Withdraws the callback from every queued request; a waiting request left with no callback
    // is dropped, the one being served is not.
    void RemoveSuccessEvent(const OnDownloadSuccess& onSuccess);
    void RemoveFailedEvent(const OnDownloadFailed& onFailed);

    // Serve one request; also usable alone (co_await from a routine).
    platform::Routine LoadImage(std::string localPath, std::string fileName, std::string url,
                                OnDownloadSuccess onSuccess, OnDownloadFailed onFail, std::string extension);
    platform::Routine LoadZip(std::string localPath, std::string fileName, std::string url,
                              OnDownloadSuccess onSuccess, OnDownloadFailed onFail);
    void StartLoadQueueFiles();
    platform::Routine LoadQueueFiles();

    const std::list<DownloadInfo>& queue() const { return requestQueue; }

protected:
    bool IsKeepAcrossScenes() const override { return true; }

private:
    // Answers at once for a refused name or a file already there; otherwise joins an equal
    // request or queues a new one.
    void Enqueue(DownloadInfo info);
    template <class Callback>
    void RemoveCallback(std::vector<Callback> DownloadInfo::*list, const Callback& callback);
    // GETs the url up to RETRY_COUNT times: the body, or the last failure.
    platform::Routine Fetch(std::string url, size_t maxBytes, std::string* body,
                            std::optional<ApiError>* failure);

    std::list<DownloadInfo> requestQueue;  // front: the request being served
};

}  // namespace HALCY::Common
