#pragma once
// The route is complete: everything up to the highest waypoint at once, camera on the current
// one, no animation.

#include "map/BaseProgressDirection.h"

namespace morvella {

class EndedUpDirection : public BaseProgressDirection {
public:
    void PreSetup() override;
};

}  // namespace morvella
