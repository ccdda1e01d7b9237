#pragma once
// Type masks: a set of waypoint kinds as bits, a kind's bit being 1 << (kind AND 31).

#include <cstdint>

#include "map/WaypointType.h"

namespace morvella {

class WaypointTypeHelper {
public:
    /// Stage 1, Checkpoint 2, AltCheckpoint 4, CreditCheckpoint 8.
    static constexpr std::uint32_t GetMask(WaypointType type) {
        return 1u << (static_cast<std::uint32_t>(type) & 31u);
    }
    /// True for the three checkpoint kinds only.
    static constexpr bool IsCheckpoint(WaypointType type) {
        const auto value = static_cast<std::int32_t>(type);
        return value >= 1 && value <= 3;
    }
    /// 14: every checkpoint kind.
    static constexpr std::uint32_t GetCheckpointMask() {
        return GetMask(WaypointType::Checkpoint) | GetMask(WaypointType::AltCheckpoint) |
               GetMask(WaypointType::CreditCheckpoint);
    }
};

}  // namespace morvella
