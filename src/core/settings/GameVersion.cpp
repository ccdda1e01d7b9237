/*
 * Parses, orders, prints and hashes three-part version numbers. TryParse splits the text at dots
 * and hands each part to a strict integer parser, writing the result only when exactly three parts
 * succeed. Compare decides the order by the first field that differs, and the relational operators
 * in the header rest on it.
 */
#include "core/settings/GameVersion.h"

#include <limits>

namespace morvella {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Trims blanks, takes one sign, then accepts digits alone, so "+", "- 5" and "1a" fail. `out`
// changes only on success.
bool TryParseInt32(std::string_view text, std::int32_t& out) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // The limit is 2147483648, one above the maximum, so that "-2147483648" can pass; the
        // check after the sign rejects the positive form. Stopping here also keeps the 64-bit
        // value from overflowing on long input.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return false;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

bool GameVersion::TryParse(std::string_view text, GameVersion& result) {
    // Reset first, so every failure below leaves 0.0.0.
    result = GameVersion();
    if (text.empty()) return false;
    std::int32_t parts[3] = {0, 0, 0};
    int count = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (count == 3 || !TryParseInt32(part, parts[count])) return false;
        ++count;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count != 3) return false;
    result = GameVersion(parts[0], parts[1], parts[2]);
    return true;
}

int GameVersion::Compare(const GameVersion& a, const GameVersion& b) {
    if (a.major != b.major) return a.major < b.major ? -1 : 1;
    // Numeric, not textual: 1.10.0 comes after 1.9.5 because 10 exceeds 9. Comparing avoids the
    // overflow a subtraction could cause.
    if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
    if (a.version != b.version) return a.version < b.version ? -1 : 1;
    return 0;
}

std::string GameVersion::ToString() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(version);
}

std::int32_t GameVersion::GetHashCode() const {
    // Shifting as unsigned drops the high bits. For 1.2.3 the hash is 1 ^ 8 ^ 0 = 9, the same as
    // for 1.2.0, so equal hashes don't mean equal versions.
    const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(minor) << 2);
    return major ^ shifted ^ (version >> 2);
}

}  // namespace morvella
