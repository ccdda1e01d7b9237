/*
 * Checks a ring that keeps the newest values, overwrites the oldest when full and reads from
 * oldest to newest. Its size is the requested capacity rounded up to a power of two.
 */
#include <gtest/gtest.h>

#include "core/pools/CircularArray.h"

namespace morvella::Common::UI {
namespace {

TEST(CircularArrayTest, StoreIsThePowerOfTwoAtLeastTheCapacity) {
    const std::pair<std::uint32_t, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4},
                                                   {4, 4}, {5, 8}, {8, 8}, {9, 16}};
    for (auto [n, expected] : cases) EXPECT_EQ(CircularArray<int>::Pow2(n), expected) << n;
    // The result is an int, so it stops at 2^30, the largest power of two that fits.
    EXPECT_EQ(CircularArray<int>::Pow2(0xFFFFFFFFu), 1 << 30);
}

TEST(CircularArrayTest, CapacityFiveHoldsEightWithTheOldestFirst) {
    CircularArray<int> ring(5);
    EXPECT_EQ(ring.capacity(), 8);
    // Ten values into eight places push out 1 and 2, leaving 3 to 10, so index 0 reads 3.
    for (int i = 1; i <= 10; ++i) ring.Add(i);
    ASSERT_EQ(ring.Count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ring[i], i + 3) << i;
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0);
    ring.Add(42);
    EXPECT_EQ(ring[0], 42);
    EXPECT_EQ(ring.Count(), 1);
}

TEST(CircularArrayTest, CapacityOneAndBelowHoldTheLatest) {
    // Capacities below one are raised to one. Passed on as unsigned, -4 would be 4294967292 and
    // ask for the largest store.
    for (int capacity : {1, 0, -4}) {
        CircularArray<int> ring(capacity);
        EXPECT_EQ(ring.capacity(), 1);
        ring.Add(1);
        ring.Add(2);
        EXPECT_EQ(ring.Count(), 1);
        EXPECT_EQ(ring[0], 2);
    }
}

}  // namespace
}  // namespace morvella::Common::UI
