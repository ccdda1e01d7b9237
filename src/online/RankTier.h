#pragma once
// A place on a leaderboard as a tier (the row of a tier table) and a step inside it. A
// step's bound, the first position after it, is what a notice shows: "within the top N".

#include <cstdint>

#include "core/stats/StatNotificationSettings.h"

namespace morvella {

struct RankTier {
    std::int32_t major = 0;
    std::int32_t minor = 0;

    /// major: the first row j (0 .. n-2) whose next row's offset is above the position, else
    /// the last row; minor: the distance into that row divided by its step, truncated.
    static RankTier FromPosition(std::int32_t position, const StatNotificationSettings::Table& table);
    /// The row's offset plus its step times (minor + 1), worked out in 64 bits and capped at
    /// the largest 32-bit position, which stands for "not known".
    static std::int32_t ToPosition(RankTier tier, const StatNotificationSettings::Table& table);

    friend constexpr bool operator==(const RankTier&, const RankTier&) = default;
};

}  // namespace morvella
