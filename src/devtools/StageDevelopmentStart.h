#pragma once
// Lets the stage scene be started on its own (`--scene Main`): when no stage waypoint is
// selected, it selects `_waypointId`, and loads "Main_Level" beside the stage unless a scene
// change is loading it already. A start from the map selects a waypoint, so there it does
// nothing.
//
//   {"type": "StageDevelopmentStart", "_waypointId": "S01"}

#include <string>

#include "engine/scene/Component.h"

namespace morvella {

class StageDevelopmentStart : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    std::string _waypointId = "S01";
};

}  // namespace morvella
