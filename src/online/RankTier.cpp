/*
 * Turns a leaderboard position into a tier-table row and step, and such a pair back into the first
 * position past that step. An empty table gives row 0, step 0, which ToPosition answers with the
 * 32-bit maximum.
 */
#include "online/RankTier.h"

#include <algorithm>
#include <limits>

namespace morvella {
namespace {

// Tables come checked from their settings; one made in code may not be, and must not divide
// by zero.
std::int64_t StepOf(const StatNotificationSettings::RankTierSettings& row) {
    return std::max<std::int64_t>(row._notificationStep, 1);
}

}  // namespace

RankTier RankTier::FromPosition(std::int32_t position, const StatNotificationSettings::Table& table) {
    if (table.empty()) return {};
    const int n = static_cast<int>(table.size());
    int major = n - 1;
    for (int j = 0; j <= n - 2; ++j) {
        if (position < table[static_cast<size_t>(j + 1)]._rankOffset) {
            major = j;
            break;
        }
    }
    const auto& row = table[static_cast<size_t>(major)];
    // With rows at offset 0 (step 10) and offset 100 (step 50), position 120 falls in row 1 with
    // minor 20 / 50 = 0, and ToPosition gives 100 + 50 * 1 = 150.
    const std::int64_t minor = (static_cast<std::int64_t>(position) - row._rankOffset) / StepOf(row);
    return {major, static_cast<std::int32_t>(minor)};
}

std::int32_t RankTier::ToPosition(RankTier tier, const StatNotificationSettings::Table& table) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (tier.major < 0 || tier.major >= static_cast<std::int32_t>(table.size()))
        return static_cast<std::int32_t>(kMax);
    const auto& row = table[static_cast<size_t>(tier.major)];
    const std::int64_t bound = row._rankOffset + StepOf(row) * (static_cast<std::int64_t>(tier.minor) + 1);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(bound, std::numeric_limits<std::int32_t>::min(), kMax));
}

}  // namespace morvella
