#pragma once
// Feeds the map camera's zoom levels, from its wake, to the top of a broadcaster tree.
//
//   {"type": "ZoomableObjectModel", "controller": "Map Camera Controller", "broadcaster": "Landmarks"}

#include "engine/scene/Object.h"
#include "map/BaseMapCameraController.h"
#include "map/BaseZoomableObject.h"

namespace morvella {

class ZoomableObjectModel : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Ref<BaseMapCameraController> _controller;
    engine::Ref<BaseZoomLevelBroadcaster> _broadcaster;
};

}  // namespace morvella
