#pragma once
// An application version "major.minor.version", ordered field by field as signed integers.
// The remote version check compares the installed one with the allowed range.

#include <cstdint>
#include <string>
#include <string_view>

namespace morvella {

struct GameVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t version = 0;

    constexpr GameVersion() = default;
    constexpr GameVersion(std::int32_t major, std::int32_t minor, std::int32_t version)
        : major(major), minor(minor), version(version) {}

    /// Exactly three "."-separated decimal 32-bit integers, each with an optional sign and
    /// blanks around it. On failure `result` is 0.0.0.
    static bool TryParse(std::string_view text, GameVersion& result);
    /// -1, 0 or 1.
    static int Compare(const GameVersion& a, const GameVersion& b);

    /// "1.2.3": no leading zeros, no fixed width.
    std::string ToString() const;
    /// major ^ (minor << 2) ^ (version >> 2), the shift keeping the sign.
    std::int32_t GetHashCode() const;

    friend constexpr bool operator==(const GameVersion&, const GameVersion&) = default;
    friend bool operator<(const GameVersion& a, const GameVersion& b) { return Compare(a, b) < 0; }
    friend bool operator>(const GameVersion& a, const GameVersion& b) { return Compare(a, b) > 0; }
};

}  // namespace morvella
