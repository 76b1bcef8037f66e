#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/assets/AsyncOperation.h"
#include "platform/core/Routine.h"

namespace platform {

// A running or finished content operation and its result. Copies share the operation. Results
// show at the end of a frame at the earliest for anything that reaches the network; local
// content is usually done at once. A default or released handle is invalid: it reads as not done,
// with no result. Main thread only.
template <class T>
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(detail::OperationPtr op) : op_(std::move(op)) {}
    // The same operation seen with another result type (the result must be of type T to be read).
    template <class U>
    explicit AsyncOperationHandle(const AsyncOperationHandle<U>& other) : op_(other.operation()) {}

    bool IsValid() const { return static_cast<bool>(op_); }
    bool IsDone() const { return op_ && op_->done; }
    AsyncOperationStatus Status() const { return op_ ? op_->status : AsyncOperationStatus::None; }
    bool Succeeded() const { return Status() == AsyncOperationStatus::Succeeded; }
    // The result once succeeded; a default T otherwise.
    T Result() const {
        if (!Succeeded()) return T{};
        if (const T* value = std::any_cast<T>(&op_->result)) return *value;
        return T{};
    }
    // Why it failed; empty otherwise.
    std::string error() const { return op_ ? op_->error : std::string(); }
    DownloadStatus GetDownloadStatus() const {
        if (!op_) return {};
        DownloadStatus s = op_->progress ? op_->progress() : DownloadStatus{};
        s.isDone = op_->done;
        return s;
    }
    float PercentComplete() const { return IsDone() ? 1.f : GetDownloadStatus().Percent(); }

    // Called once when the operation is done (at once when it already is).
    void Completed(std::function<void(const AsyncOperationHandle&)> callback) const {
        if (!op_) return;
        if (op_->done) {
            callback(*this);
            return;
        }
        op_->completed.push_back([handle = *this, callback = std::move(callback)] { callback(handle); });
    }
    // Blocks until done, moving the network along; a local load returns at once.
    void WaitForCompletion() const { detail::WaitFor(op_); }
    // Lets go of the operation; the handle becomes invalid. A running operation goes on.
    void Release() {
        if (op_) op_->released = true;
        op_.reset();
    }

    // co_await handle from a routine resumes once it is done (at once when it already is).
    struct Awaiter {
        detail::OperationPtr op;
        detail::WaitAwaiter wait;
        bool await_ready() const noexcept { return !op || op->done; }
        void await_suspend(Routine::Handle h) { wait.await_suspend(h); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const {
        detail::OperationPtr op = op_;
        return Awaiter{op, WaitUntil([op] { return op->done; })};
    }

    const detail::OperationPtr& operation() const { return op_; }

private:
    detail::OperationPtr op_;
};

}  // namespace platform
