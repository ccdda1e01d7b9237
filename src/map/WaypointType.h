#pragma once
// The kinds of waypoint on the route, stored as numbers.

#include <cstdint>

namespace morvella {

enum class WaypointType : std::int32_t {
    Stage = 0,             ///< a playable stage
    Checkpoint = 1,        ///< a gate passed with enough coins
    AltCheckpoint = 2,     ///< a second checkpoint kind; its pin shows no coin requirement
    CreditCheckpoint = 3,  ///< the last gate, which leads to the credits
};

}  // namespace morvella
