#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/assets/AsyncOperationHandle.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace HALCY::Common {

// At most `capacity` download operations at once. The routines are awaited from a routine of a
// behaviour that outlives them (co_await pool.Run(handle)).
class HCParallelDownload {
public:
    using Handle = platform::AsyncOperationHandle<bool>;

    explicit HCParallelDownload(int capacity);

    // Raised with each operation as it leaves the pool.
    platform::Event<Handle> onTaskOver;

    // Adds a running operation; once the pool is full, waits until one is done before returning.
    platform::Routine Run(Handle handle);
    // Waits until any operation is done and takes the first done one out of the pool.
    platform::Routine WaitForAnyTask();
    // Waits until the pool is empty.
    platform::Routine Flush();
    // Runs factory(item) for each item in order through the pool, then flushes.
    template <class T>
    platform::Routine Download(std::vector<T> items, std::function<Handle(const T&)> factory) {
        for (const T& item : items) co_await Run(factory(item));
        co_await Flush();
    }

    // Bytes of the operations already done plus those of the running ones.
    int64_t downloadedBytes() const;
    size_t runningCount() const { return handles.size(); }

private:
    size_t capacity_;
    std::vector<Handle> handles;
    int64_t downloadOverBytes = 0;
};

}  // namespace HALCY::Common
