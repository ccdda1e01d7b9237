/*
 * Checks a date type that counts ticks of 100 ns from the start of year 1. A table compares each
 * time's tick count with its calendar fields and, where the system clock can reach, takes it there
 * and back. A second test compares the current time with UTC and then swaps in a fixed clock,
 * which is process-wide and has to be taken out again.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/DateTime.h"

namespace engine {
namespace {

TEST(DateTimeTest, TicksConvertBothWays) {
    using std::chrono::system_clock;
    struct Row {
        const char* name;
        DateTime time;
        std::int64_t ticks;
        int year, month, day, hour, minute, second;
        // Ticks within the second, 0 to 9,999,999. For example, 1,500,001 microseconds are
        // 15,000,010 ticks: one whole second and 5,000,010 over.
        std::int64_t subSecond;
    };
    const Row rows[] = {
        {"year 1", DateTime::FromCivil(1, 1, 1), 0, 1, 1, 1, 0, 0, 0, 0},
        {"the Unix epoch", DateTime::FromUnix(system_clock::time_point()), 621355968000000000, 1970, 1, 1, 0,
         0, 0, 0},
        {"the epoch by date", DateTime::FromCivil(1970, 1, 1), 621355968000000000, 1970, 1, 1, 0, 0, 0, 0},
        {"sub-second ticks",
         DateTime::FromUnix(system_clock::time_point(std::chrono::microseconds(1'500'001))),
         621355968015000010, 1970, 1, 1, 0, 0, 1, 5000010},
        {"a leap day's last tick", DateTime::FromCivil(2024, 2, 29, 23, 59, 59, 9'999'999),
         638448479999999999, 2024, 2, 29, 23, 59, 59, 9999999},
        {"the last tick of year 9999", DateTime::FromTicks(3155378975999999999), 3155378975999999999, 9999,
         12, 31, 23, 59, 59, 9999999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.time.ticks(), row.ticks);
        EXPECT_EQ(row.time.year(), row.year);
        EXPECT_EQ(row.time.month(), row.month);
        EXPECT_EQ(row.time.day(), row.day);
        EXPECT_EQ(row.time.hour(), row.hour);
        EXPECT_EQ(row.time.minute(), row.minute);
        EXPECT_EQ(row.time.second(), row.second);
        EXPECT_EQ(row.time.subSecondTicks(), row.subSecond);
        // The system clock spans some 292 years either side of 1970.
        if (row.year > 1700 && row.year < 2200) {
            // The 2024 row ends in 9,999,999 ticks, so a way back that rounded to microseconds
            // would fail here.
            EXPECT_EQ(DateTime::FromUnix(row.time.ToUnix()), row.time) << "back through the system clock";
        }
    }
}

TEST(DateTimeTest, NowIsLocalTimeAndCanBeReplaced) {
    const DateTime utc = DateTime::FromUnix(std::chrono::system_clock::now());
    const DateTime now = DateTime::Now();
    // Local time is at most 14 hours from UTC, so 15 hours covers every zone and the moment
    // between the two readings.
    EXPECT_LT(std::abs(now.ticks() - utc.ticks()), 15 * 3600 * DateTime::kTicksPerSecond)
        << "within a zone's offset";

    DateTime::SetNowForTesting([] { return DateTime::FromCivil(2030, 5, 6, 7, 8, 9); });
    EXPECT_EQ(DateTime::Now(), DateTime::FromCivil(2030, 5, 6, 7, 8, 9));
    EXPECT_EQ(DateTime::Now().AddHours(12), DateTime::FromCivil(2030, 5, 6, 19, 8, 9));
    // Without this, later tests in the process would go on seeing the year 2030.
    DateTime::SetNowForTesting(nullptr);
}

}  // namespace
}  // namespace engine
