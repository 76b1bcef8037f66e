/*
 * Runs content operations as step functions polled on a shared list. Start runs the first step at
 * once and lists the operation only if it is unfinished; the end-of-frame hook or a blocking
 * WaitFor then keeps stepping the list. Succeed and Fail both end in Finish, which runs the
 * completion callbacks, and the next sweep drops the operation.
 */
#include "platform/assets/AsyncOperation.h"

#include <chrono>
#include <thread>

#include "platform/core/EndOfFrameHook.h"
#include "platform/net/WebRequest.h"

namespace platform::detail {
namespace {

struct Loop {
    std::vector<OperationPtr> running;
    EndOfFrameHook hook{[] { PumpOperations(); }};
};

Loop& loop() {
    static Loop l;
    return l;
}

}  // namespace

void ContentOperation::Succeed(std::any value) {
    // The first outcome stands: a later Succeed or Fail changes nothing.
    if (done) return;
    result = std::move(value);
    Finish(AsyncOperationStatus::Succeeded);
}

void ContentOperation::Fail(std::string why) {
    if (done) return;
    error = std::move(why);
    Finish(AsyncOperationStatus::Failed);
}

void ContentOperation::Finish(AsyncOperationStatus outcome) {
    status = outcome;
    done = true;
    // Moved out first, so a callback that touches completed cannot disturb this loop. done is
    // already set, so callbacks see the final state.
    auto callbacks = std::move(completed);
    for (auto& c : callbacks) c();
}

OperationPtr Start(std::function<void(ContentOperation&)> step) {
    auto op = std::make_shared<ContentOperation>();
    op->step = std::move(step);
    op->step(*op);
    if (op->done) {
        // Cleared only after the step has returned, because Succeed and Fail run inside it and
        // must not destroy the function being executed.
        op->step = nullptr;
    } else {
        Loop& l = loop();
        l.hook.Ensure();
        l.running.push_back(op);
    }
    return op;
}

OperationPtr Finished(std::any value) {
    auto op = std::make_shared<ContentOperation>();
    op->Succeed(std::move(value));
    return op;
}

OperationPtr Failed(std::string why) {
    auto op = std::make_shared<ContentOperation>();
    op->Fail(std::move(why));
    return op;
}

void PumpOperations() {
    Loop& l = loop();
    // A step may start operations of its own: walk a snapshot.
    auto snapshot = l.running;
    for (auto& op : snapshot)
        if (!op->done) op->step(*op);
    std::erase_if(l.running, [](const OperationPtr& op) {
        if (op->done) op->step = nullptr;  // lets go of its requests and buffers
        return op->done;
    });
}

void WaitFor(const OperationPtr& op) {
    while (op && !op->done) {
        WebRequest::PumpAll();
        PumpOperations();
        if (!op->done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace platform::detail
