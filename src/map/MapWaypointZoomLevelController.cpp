/*
 * Bridges the camera's zoom stream to the waypoint manager. The subscription needs a camera
 * controller to exist at Start, while the manager is looked up again for each level, so a level
 * published without one is dropped.
 */
#include "map/MapWaypointZoomLevelController.h"

#include "engine/scene/TypeRegistry.h"
#include "map/BaseMapCameraController.h"
#include "map/MapWaypointManager.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapWaypointZoomLevelController);

void MapWaypointZoomLevelController::Start() {
    BaseMapCameraController* controller = BaseMapCameraController::instance();
    if (!controller) return;
    controller->GetZoomLevelObservable()
        .Subscribe([this](float level) { OnChangedZoomLevel(level); })
        .AddTo(this);
}

void MapWaypointZoomLevelController::OnChangedZoomLevel(float zoomLevel) {
    if (MapWaypointManager* manager = MapWaypointManager::instance()) manager->SetZoomLevel(zoomLevel);
}

}  // namespace morvella
