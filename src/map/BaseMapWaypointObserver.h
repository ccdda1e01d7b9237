#pragma once
// A pin's tap source: each tap publishes the pin's waypoint. The base has no streams (they
// read as empty) and keeps nothing.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/streams/Observable.h"

namespace morvella {

class MapWaypointData;

class BaseMapWaypointObserver : public engine::Component {
public:
    virtual engine::Observable<std::string> GetActionObservable() { return {}; }
    /// The tapped pin's waypoint, once per tap.
    virtual engine::Observable<std::shared_ptr<MapWaypointData>> GetClickObservable() { return {}; }
    virtual void SetMessage(const std::string& /*message*/) {}
    virtual void SetData(const std::shared_ptr<MapWaypointData>& /*data*/) {}
};

}  // namespace morvella
