/*
 * Loads a pin's two references and hands waypoint data on to them, the observer first.
 */
#include "map/MapWaypoint.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointData.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapWaypoint);

void MapWaypoint::Reflect(engine::Reflector& r) {
    r("viewer", _viewer)("observer", _observer);
}

void MapWaypoint::SetData(const std::shared_ptr<MapWaypointData>& data) {
    if (BaseMapWaypointObserver* o = observer()) o->SetData(data);
    // Null data has already reached the observer by now; the viewer just keeps its star count.
    if (!data || data->waypointType() != WaypointType::Checkpoint) return;
    if (BaseMapWaypointViewer* v = viewer()) v->SetStarCount(data->numOfRequiredStar());
}

}  // namespace morvella
