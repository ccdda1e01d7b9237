#pragma once
// What a tapped pin opens: it becomes the selected waypoint, then a stage pin opens the stage
// card and a checkpoint pin (either kind) the checkpoint card, each in form mode until the
// card's show ends; the credits pin locks the pins and leaves for "Credit".
//
//   {"type": "MapWaypointFormController"}

#include <memory>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class MapWaypointData;

class MapWaypointFormController : public engine::Component {
public:
    void OnClickedWaypoint(const std::shared_ptr<MapWaypointData>& waypointData);

    engine::Routine ShowStageSelectFormProcess();
    /// The argument is not read: the card reads the selected waypoint.
    engine::Routine ShowCheckpointFormProcess(const std::shared_ptr<MapWaypointData>& data);
    engine::Routine ShowCheckpointFormProcessForCredit();

protected:
    void Start() override;
};

}  // namespace morvella
