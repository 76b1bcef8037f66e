#pragma once
#include <vector>

#include "platform/core/Assert.h"

namespace HALCY::Common {

// A ring that grows instead of overwriting, used as a first-in first-out queue. Item 0 is the
// oldest. Reading out of range and removing from an empty ring are refused with a logged error
// and give a default item without touching the storage.
template <class T>
class HCDynamicCircularBuffer {
public:
    explicit HCDynamicCircularBuffer(int initialCapacity = 0)
        : arr(initialCapacity > 0 ? static_cast<size_t>(initialCapacity) : 0) {}

    int Count() const { return count; }
    int Capacity() const { return static_cast<int>(arr.size()); }

    const T& operator[](int i) const { return const_cast<HCDynamicCircularBuffer&>(*this)[i]; }
    T& operator[](int i) {
        static T none;
        none = T{};
        JB_REQUIRE(i >= 0 && i < count, "read items 0 to Count() - 1 only", none);
        return arr[Slot(i)];
    }

    void Add(T value) {
        if (count == Capacity()) Grow();
        arr[Slot(count)] = std::move(value);
        ++count;
    }

    T RemoveFirst() {
        JB_REQUIRE(count > 0, "check Count() before RemoveFirst", T{});
        T item = std::move(arr[static_cast<size_t>(startIndex)]);
        startIndex = (startIndex + 1) % Capacity();
        --count;
        return item;
    }

    T RemoveLast() {
        JB_REQUIRE(count > 0, "check Count() before RemoveLast", T{});
        T item = std::move(arr[Slot(count - 1)]);
        --count;
        return item;
    }

private:
    size_t Slot(int i) const {
        return (static_cast<size_t>(startIndex) + static_cast<size_t>(i)) % arr.size();
    }

    // Doubles the storage and mends a wrapped ring by moving its shorter part.
    void Grow() {
        const int L = Capacity();
        const int grown = L == 0 ? 2 : 2 * L;
        arr.resize(static_cast<size_t>(grown));
        if (startIndex == 0) return;
        if ((L - 1) / 2 < startIndex) {
            // The tail from startIndex to the end is shorter: it moves to the end, last first.
            for (int i = L - 1; i >= startIndex; --i)
                arr[static_cast<size_t>(grown - L + i)] = std::move(arr[static_cast<size_t>(i)]);
            startIndex = grown - L + startIndex;
        } else {
            for (int i = 0; i < startIndex; ++i)
                arr[static_cast<size_t>(L + i)] = std::move(arr[static_cast<size_t>(i)]);
        }
    }

    std::vector<T> arr;
    int startIndex = 0;
    int count = 0;
};

}  // namespace HALCY::Common
