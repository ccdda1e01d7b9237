/*
 * Converts between ticks and calendar fields with integer arithmetic on whole days. FromCivil
 * turns a date into a day number and adds the time of day, while the field getters split the ticks
 * and run the inverse. Division rounds down throughout, so times before year 1 still land on the
 * right day and hour. Only Now depends on the system clock and zone, and a test can replace it.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <ctime>

namespace engine {
namespace {

// Days from 0001-01-01 to the given date, and back (Howard Hinnant's civil-date algorithms,
// moved from the 1970 epoch to year 1).
constexpr std::int64_t kDaysFromYearOneToUnix = 719'162;

// For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so the result is 719162,
// the epoch's day number.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Subtracting 399 makes the truncating division round down: year -1 gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Gives the days before the month, counted from March: 0 for March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + kDaysFromYearOneToUnix;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days - kDaysFromYearOneToUnix + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. Without that, doe 1460, the last day of a
    // four-year run, would give year 4 instead of 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the following calendar year, undoing the shift in
    // DaysFromCivil.
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// C++ division truncates toward zero, so one is taken off when the signs differ and a remainder is
// left: -1 tick falls in day -1, not day 0. FloorMod then stays within 0 to b - 1 for a positive
// b.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
    return a - FloorDiv(a, b) * b;
}

std::function<DateTime()>& NowOverride() {
    static std::function<DateTime()> now;
    return now;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t subSecondTicks) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The time of day is simply added, so hour 25 becomes 01:00 on the next day.
    std::int64_t seconds =
        static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
    return DateTime(days * kTicksPerDay + seconds * kTicksPerSecond + subSecondTicks);
}

DateTime DateTime::FromUnix(std::chrono::system_clock::time_point time) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    return DateTime(kUnixEpochTicks + std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count());
}

// No zone is taken off, so a value from Now comes back still shifted by the local offset.
std::chrono::system_clock::time_point DateTime::ToUnix() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(_ticks - kUnixEpochTicks)));
}

DateTime DateTime::Now() {
    if (const auto& now = NowOverride()) return now();
    auto utc = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the number of seconds east of UTC at that instant, daylight saving included:
    // 3600 turns 12:00 UTC into 13:00.
    return FromUnix(utc + std::chrono::seconds(local.tm_gmtoff));
}

void DateTime::SetNowForTesting(std::function<DateTime()> now) {
    NowOverride() = std::move(now);
}

int DateTime::year() const {
    return static_cast<int>(CivilFromDays(FloorDiv(_ticks, kTicksPerDay)).year);
}
int DateTime::month() const {
    return static_cast<int>(CivilFromDays(FloorDiv(_ticks, kTicksPerDay)).month);
}
int DateTime::day() const {
    return static_cast<int>(CivilFromDays(FloorDiv(_ticks, kTicksPerDay)).day);
}
int DateTime::hour() const {
    return static_cast<int>(FloorMod(_ticks, kTicksPerDay) / (3600 * kTicksPerSecond));
}
int DateTime::minute() const {
    return static_cast<int>(FloorMod(_ticks, 3600 * kTicksPerSecond) / (60 * kTicksPerSecond));
}
int DateTime::second() const {
    return static_cast<int>(FloorMod(_ticks, 60 * kTicksPerSecond) / kTicksPerSecond);
}
std::int64_t DateTime::subSecondTicks() const {
    return FloorMod(_ticks, kTicksPerSecond);
}

// Rounds to the nearest tick, so 0.1 s adds exactly 1,000,000 ticks although 0.1 has no exact
// double. Negative values move back.
DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(_ticks +
                    static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond))));
}

}  // namespace engine
