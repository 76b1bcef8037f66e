/*
 * Exercises a ring of fixed size, a ring that grows, and a dictionary that is saved as two
 * parallel lists. The ring tests add and remove until the content wraps, then read it back by
 * index, where 0 is the oldest item. Misuse is expected to give a default value and a log line
 * rather than an exception, which is why some tests capture the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/util/HCCircularBuffer.h"
#include "framework/util/HCDynamicCircularBuffer.h"
#include "framework/util/HCSerializableDictionary.h"
#include "tests/framework/log/LogCapture.h"

using namespace HALCY::Common;

namespace {

TEST(HCCircularBuffer, KeepsTheNewestItems) {
    HCCircularBuffer<std::string> ring(3);
    // Four items go into three places: "a" is overwritten and index 0 moves on to "b", the oldest
    // one left.
    for (const char* s : {"a", "b", "c", "d"}) ring.Add(s);
    ASSERT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring[0], "b");
    EXPECT_EQ(ring[1], "c");
    EXPECT_EQ(ring[2], "d");
    for (const char* s : {"e", "f", "g"}) ring.Add(s);
    EXPECT_EQ(ring[0], "e");
    EXPECT_EQ(ring[2], "g");
}

TEST(HCCircularBuffer, MisuseIsRefusedWithoutReadingPastTheEnd) {
    testing_support::LogCapture log;
    HCCircularBuffer<int> none(0);
    none.Add(1);
    EXPECT_EQ(none.Count(), 0);
    HCCircularBuffer<int> ring(2);
    ring.Add(5);
    // Index 1 is within the capacity of 2 but past the single item held, so it is refused just
    // like -1.
    EXPECT_EQ(ring[1], 0);
    EXPECT_EQ(ring[-1], 0);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(HCDynamicCircularBuffer, GrowsAndKeepsFirstInFirstOut) {
    HCDynamicCircularBuffer<int> q(2);
    q.Add(1);
    q.Add(2);
    EXPECT_EQ(q.RemoveFirst(), 1);
    q.Add(3);
    // The ring holds 2 and 3 and is full again, so this add doubles the capacity from 2 to 4 and
    // must keep their order.
    q.Add(4);
    EXPECT_EQ(q.Capacity(), 4);
    EXPECT_EQ(q.RemoveFirst(), 2);
    EXPECT_EQ(q.RemoveFirst(), 3);
    EXPECT_EQ(q.RemoveFirst(), 4);
    EXPECT_EQ(q.Count(), 0);

    // Doubling 0 would stay 0, so a ring without room has to grow to a fixed 2.
    HCDynamicCircularBuffer<int> empty(0);
    empty.Add(7);
    EXPECT_EQ(empty.Capacity(), 2);
    EXPECT_EQ(empty.RemoveLast(), 7);
}

TEST(HCDynamicCircularBuffer, MendsAWrappedRingWhicheverPartIsShorter) {
    // Wrapped with the start late (tail moves) and early (head moves).
    for (int removed : {1, 5}) {
        HCDynamicCircularBuffer<int> q(6);
        for (int i = 0; i < 6; ++i) q.Add(i);
        for (int i = 0; i < removed; ++i) q.RemoveFirst();
        int next = 6;
        while (q.Count() < 6) q.Add(next++);
        // With 1 removed the ring holds 1 to 6 and this adds 7; with 5 removed it holds 5 to 10
        // and this adds 11. Either way seven items must come out in order from a capacity of 12.
        q.Add(next++);  // grows while wrapped
        ASSERT_EQ(q.Capacity(), 12);
        std::vector<int> order;
        for (int i = 0; i < q.Count(); ++i) order.push_back(q[i]);
        std::vector<int> expected;
        for (int v = removed; v < next; ++v) expected.push_back(v);
        EXPECT_EQ(order, expected) << removed << " removed";
        q[0] = 99;
        EXPECT_EQ(q.RemoveFirst(), 99);
        EXPECT_EQ(q.RemoveLast(), next - 1);
    }
}

TEST(HCDynamicCircularBuffer, RemovingFromAnEmptyRingIsRefused) {
    testing_support::LogCapture log;
    HCDynamicCircularBuffer<std::string> q(1);
    EXPECT_EQ(q.RemoveFirst(), "");
    EXPECT_EQ(q.RemoveLast(), "");
    EXPECT_EQ(q[0], "");
    EXPECT_EQ(q.Count(), 0);
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST(HCSerializableDictionary, SavesAndLoadsItsPairs) {
    HCSerializableDictionary<int, std::string> d;
    d[2] = "two";
    d[1] = "one";
    d.OnBeforeSerialize();
    EXPECT_EQ(d.m_keys, (std::vector<int>{1, 2}));
    HCSerializableDictionary<int, std::string> loaded;
    loaded.m_keys = d.m_keys;
    loaded.m_values = d.m_values;
    // A pair that is not in the lists must be gone after loading, as loading replaces the content
    // instead of merging into it.
    loaded[9] = "stale";
    loaded.OnAfterDeserialize();
    using Map = std::map<int, std::string>;
    EXPECT_EQ(static_cast<const Map&>(loaded), static_cast<const Map&>(d));
}

TEST(HCSerializableDictionary, UnevenListsStopAtTheShorterAndTheFirstDuplicateWins) {
    testing_support::LogCapture log;
    HCSerializableDictionary<std::string, int> d;
    d.m_keys = {"a", "b", "a", "c"};
    // The pairs are a=1, b=2 and a=3: the second "a" is dropped and "c" has no value, with one log
    // line for each problem.
    d.m_values = {1, 2, 3};
    d.OnAfterDeserialize();
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(d["a"], 1);
    EXPECT_FALSE(d.contains("c"));
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
