/*
 * Checks that saturating add, subtract and multiply stop at the limits of their type instead of
 * wrapping. A table runs pairs of ints through the three operations, and a second test covers
 * other widths and unsigned types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/helpers/Saturating.h"

namespace morvella {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(SaturatingTest, ResultsPastTheRangeStopAtItsLimits) {
    struct Row {
        int a;
        int b;
        int sum;
        int difference;
        int product;
    };
    // 46341 is the smallest int whose square overflows: 2147488281 is past kMax, 2147483647, while
    // the sum 92682 still fits. kMin times -1 would be 2147483648, one too many.
    const Row rows[] = {
        {2, 3, 5, -1, 6},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMax, kMax, kMax, 0, kMax},
        {kMax - 1, 1, kMax, kMax - 2, kMax - 1},
        {kMin, -1, kMin, kMin + 1, kMax},
        {kMin, 1, kMin + 1, kMin, kMin},
        {-2, kMax, kMax - 2, kMin, kMin},
        {0, kMin, kMin, kMax, 0},
        {kMin, kMin, kMin, 0, kMax},
        {46341, 46341, 92682, 0, kMax},
        {-46341, 46341, 0, -92682, kMin},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << " and " << row.b);
        EXPECT_EQ(SaturatingAdd(row.a, row.b), row.sum);
        EXPECT_EQ(SaturatingSubtract(row.a, row.b), row.difference);
        EXPECT_EQ(SaturatingMultiply(row.a, row.b), row.product);
    }
}

TEST(SaturatingTest, OtherWidthsAndUnsignedTypesKeepTheirOwnLimits) {
    EXPECT_EQ(SaturatingAdd<std::int16_t>(32000, 1000), 32767);
    EXPECT_EQ(SaturatingSubtract<std::int16_t>(-32000, 1000), -32768);
    EXPECT_EQ(SaturatingAdd<std::uint32_t>(4294967290u, 10), 4294967295u);
    EXPECT_EQ(SaturatingSubtract<std::uint32_t>(3, 5), 0u);
    // 16 * 16 = 256 fits the int that the operands promote to, so the limit must come from the
    // narrow type.
    EXPECT_EQ(SaturatingMultiply<std::uint8_t>(16, 16), 255);
    EXPECT_EQ(SaturatingAdd<std::int64_t>(std::numeric_limits<std::int64_t>::max(), 1),
              std::numeric_limits<std::int64_t>::max());
    static_assert(SaturatingAdd(kMax, 1) == kMax, "usable in constant expressions");
}

}  // namespace
}  // namespace morvella
