#pragma once
#include <vector>

#include "platform/core/Assert.h"

namespace HALCY::Common {

// A fixed-capacity ring keeping the newest items: once full, each add overwrites the oldest.
// Item 0 is the oldest. A ring of capacity 0 ignores adds.
template <class T>
class HCCircularBuffer {
public:
    explicit HCCircularBuffer(int capacity) : arr(capacity > 0 ? static_cast<size_t>(capacity) : 0) {}

    int Count() const { return count; }
    int Capacity() const { return static_cast<int>(arr.size()); }

    // Out of range is refused with a logged error and reads a default item, never past the end.
    const T& operator[](int i) const {
        static const T none{};
        JB_REQUIRE(i >= 0 && i < count, "read items 0 to Count() - 1 only", none);
        return arr[(static_cast<size_t>(startIndex) + static_cast<size_t>(i)) % arr.size()];
    }

    void Add(T value) {
        if (arr.empty()) return;
        if (count < Capacity()) {
            arr[static_cast<size_t>(count++)] = std::move(value);
            return;
        }
        arr[static_cast<size_t>(startIndex)] = std::move(value);
        startIndex = (startIndex + 1) % Capacity();
    }

private:
    std::vector<T> arr;
    int startIndex = 0;
    int count = 0;
};

}  // namespace HALCY::Common
