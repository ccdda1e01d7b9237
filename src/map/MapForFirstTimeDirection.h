#pragma once
// The first map visit of a program run with nothing to unlock: as a normal visit, but the
// camera is left to the entry flow's opening zoom.

#include "map/BaseProgressDirection.h"

namespace morvella {

class MapForFirstTimeDirection : public BaseProgressDirection {
public:
    void PreSetup() override;
};

}  // namespace morvella
