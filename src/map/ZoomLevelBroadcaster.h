#pragma once
// Hands a zoom level to the objects it lists, in order, skipping missing entries and itself;
// entries may be broadcasters, so the objects form a tree.
//
//   {"type": "ZoomLevelBroadcaster", "belongedObjects": ["Tower", "Harbour"]}

#include <vector>

#include "engine/scene/Object.h"
#include "map/BaseZoomableObject.h"

namespace morvella {

class ZoomLevelBroadcaster : public BaseZoomLevelBroadcaster {
public:
    void SetZoomLevel(float zoomLevel) override;
    std::vector<engine::Ref<BaseZoomableObject>>& belongedObjects() { return _belongedObjects; }

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<BaseZoomableObject>> _belongedObjects;
};

}  // namespace morvella
