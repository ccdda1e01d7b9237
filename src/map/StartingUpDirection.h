#pragma once
// The very first map visit: the first waypoint becomes reachable and the player's progress,
// then its pins and the next checkpoint's pop in.

#include "map/BaseProgressDirection.h"

namespace morvella {

class StartingUpDirection : public BaseProgressDirection {
public:
    void PreSetup() override;
    engine::Routine Play() override;
};

}  // namespace morvella
