#pragma once
// The state behind an AsyncOperationHandle and the loop that moves it (see AsyncOperationHandle.h).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class AsyncOperationStatus { None, Succeeded, Failed };

struct DownloadStatus {
    int64_t downloadedBytes = 0;
    int64_t totalBytes = 0;
    bool isDone = false;
    // 1 when there is nothing to download.
    float Percent() const {
        return totalBytes > 0 ? static_cast<float>(static_cast<double>(downloadedBytes) / totalBytes)
                              : (isDone ? 1.f : 0.f);
    }
};

namespace detail {

struct ContentOperation {
    AsyncOperationStatus status = AsyncOperationStatus::None;
    bool done = false;
    bool released = false;
    std::string error;
    std::any result;
    // Moves the operation on; called at once and then once a frame until the operation is done.
    std::function<void(ContentOperation&)> step;
    std::function<DownloadStatus()> progress;  // operations that download
    std::vector<std::function<void()>> completed;

    void Succeed(std::any value);
    void Fail(std::string why);

private:
    void Finish(AsyncOperationStatus outcome);
};

using OperationPtr = std::shared_ptr<ContentOperation>;

// Runs the first step now and keeps the operation on the loop while it is not done.
OperationPtr Start(std::function<void(ContentOperation&)> step);
OperationPtr Finished(std::any value);
OperationPtr Failed(std::string why);
// Steps every running operation once. The end of every frame does it; so does waiting.
void PumpOperations();
// Steps the operation and the network until it is done (blocking the caller).
void WaitFor(const OperationPtr& op);

}  // namespace detail
}  // namespace platform
