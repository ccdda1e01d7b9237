/*
 * Publishes the held waypoint on every button click; the listener reads it at click time, so
 * SetData may run after Start.
 */
#include "map/MapWaypointObserver.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapWaypointObserver);

void MapWaypointObserver::Reflect(engine::Reflector& r) {
    r("actioinTrigger", _actioinTrigger);
}

void MapWaypointObserver::Start() {
    engine::Button* button = _actioinTrigger.get();
    if (!button) return;
    // Captured in place of `this`, so a click after the observer's destruction finds null and does
    // nothing.
    engine::Ref<MapWaypointObserver> self(this);
    button->onClick().AddListener([self] {
        if (MapWaypointObserver* observer = self.get()) observer->_clickObservable.OnNext(observer->_data);
    });
}

}  // namespace morvella
