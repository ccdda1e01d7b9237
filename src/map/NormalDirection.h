#pragma once
// Every other visit: the route as far as the player has come, camera on the current waypoint.

#include "map/BaseProgressDirection.h"

namespace morvella {

class NormalDirection : public BaseProgressDirection {
public:
    void PreSetup() override;
};

}  // namespace morvella
