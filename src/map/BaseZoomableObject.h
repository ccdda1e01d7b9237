#pragma once
// Something on the map that follows the camera's zoom level (0 closest, 1 farthest). The base
// does nothing; a broadcaster's base adds nothing.

#include "engine/scene/Component.h"

namespace morvella {

class BaseZoomableObject : public engine::Component {
public:
    virtual void SetZoomLevel(float /*zoomLevel*/) {}
};

class BaseZoomLevelBroadcaster : public BaseZoomableObject {};

}  // namespace morvella
