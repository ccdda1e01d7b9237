#pragma once
// A point in time without a time zone, as a signed count of 100 ns ticks since midnight at the
// start of 1 January of year 1 (proleptic Gregorian calendar). Callers use local time, which
// Now() gives; the clock can be replaced in tests. The Unix epoch is 621355968000000000 ticks.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    static constexpr DateTime FromTicks(std::int64_t ticks) { return DateTime(ticks); }
    /// Midnight plus the time of day given; fields outside their ranges are not checked.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              std::int64_t subSecondTicks = 0);
    /// A time since the Unix epoch, taken as it is (no zone applied).
    static DateTime FromUnix(std::chrono::system_clock::time_point time);
    std::chrono::system_clock::time_point ToUnix() const;

    /// The local wall-clock time (the system clock shifted by the local zone's offset).
    static DateTime Now();
    /// Replaces Now() (tests); an empty function restores the system clock.
    static void SetNowForTesting(std::function<DateTime()> now);

    constexpr std::int64_t ticks() const { return _ticks; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    /// Ticks past the whole second.
    std::int64_t subSecondTicks() const;

    DateTime AddSeconds(double seconds) const;
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}
    std::int64_t _ticks = 0;
};

}  // namespace engine
