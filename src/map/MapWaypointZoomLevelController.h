#pragma once
// Hands every zoom level the map camera publishes on to every pin, from its start.
//
//   {"type": "MapWaypointZoomLevelController"}

#include "engine/scene/Component.h"

namespace morvella {

class MapWaypointZoomLevelController : public engine::Component {
public:
    void OnChangedZoomLevel(float zoomLevel);

protected:
    void Start() override;
};

}  // namespace morvella
