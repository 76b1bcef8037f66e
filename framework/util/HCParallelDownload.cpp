/*
 * Holds handles to running operations and removes them as they finish. Run adds first and then
 * waits at the limit: with capacity 3, the third call returns once one is done, which leaves room
 * for the next.
 */
#include "framework/util/HCParallelDownload.h"

#include <algorithm>

namespace HALCY::Common {

HCParallelDownload::HCParallelDownload(int capacity) : capacity_(static_cast<size_t>(std::max(1, capacity))) {
    handles.reserve(capacity_);
}

platform::Routine HCParallelDownload::Run(Handle handle) {
    handles.push_back(std::move(handle));
    if (handles.size() >= capacity_) co_await WaitForAnyTask();
}

platform::Routine HCParallelDownload::WaitForAnyTask() {
    if (handles.empty()) co_return;
    auto anyDone = [this] {
        // An invalid handle counts as done; otherwise it would keep its place and Flush would not
        // end.
        return std::any_of(handles.begin(), handles.end(),
                           [](const Handle& h) { return !h.IsValid() || h.IsDone(); });
    };
    if (!anyDone()) co_await platform::WaitUntil(anyDone);
    auto it = std::find_if(handles.begin(), handles.end(),
                           [](const Handle& h) { return !h.IsValid() || h.IsDone(); });
    if (it == handles.end()) co_return;
    Handle done = *it;
    // Removed and counted before the event, so a handler sees the pool without it and its bytes in
    // the total.
    handles.erase(it);
    downloadOverBytes += done.GetDownloadStatus().downloadedBytes;
    onTaskOver(done);
}

platform::Routine HCParallelDownload::Flush() {
    while (!handles.empty()) co_await WaitForAnyTask();
}

int64_t HCParallelDownload::downloadedBytes() const {
    int64_t bytes = downloadOverBytes;
    for (const Handle& h : handles) bytes += h.GetDownloadStatus().downloadedBytes;
    return bytes;
}

}  // namespace HALCY::Common
