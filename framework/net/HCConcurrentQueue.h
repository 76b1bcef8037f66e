#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace HALCY::Common {

// A queue that any thread may use.
template <class T>
class HCConcurrentQueue {
public:
    void Enqueue(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    std::optional<T> TryDequeue() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    // Puts an item back at the front, to be taken first.
    void PushFront(T item) {
        std::lock_guard lock(mutex_);
        items_.push_front(std::move(item));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace HALCY::Common
