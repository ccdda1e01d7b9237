#pragma once
// The root component of every pin template: the pin's viewer and tap source. Handing it its
// waypoint also gives a checkpoint's pin (kind Checkpoint only) its required coins as stars.
//
//   {"type": "MapWaypoint", "viewer": ".", "observer": "."}

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "map/BaseMapWaypointObserver.h"
#include "map/BaseMapWaypointViewer.h"

namespace morvella {

class MapWaypointData;

class MapWaypoint : public engine::Component {
public:
    BaseMapWaypointViewer* viewer() const { return _viewer.get(); }
    BaseMapWaypointObserver* observer() const { return _observer.get(); }

    void SetData(const std::shared_ptr<MapWaypointData>& data);

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseMapWaypointViewer> _viewer;
    engine::Ref<BaseMapWaypointObserver> _observer;
};

}  // namespace morvella
