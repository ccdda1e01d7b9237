#pragma once
// One way of opening the map, chosen by the progression director each visit: `PreSetup` lays
// the map out at once before anything shows, `Play` animates later in the entry flow. The
// base lays out nothing and its play lasts one frame.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class BaseProgressDirection : public engine::Component {
public:
    virtual void PreSetup() {}
    /// Run on the caller's component and wait for its end.
    virtual engine::Routine Play();
};

}  // namespace morvella
