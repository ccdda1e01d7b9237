/*
 * Passes one zoom level down to a list of objects, depth first where an entry is itself a
 * broadcaster.
 */
#include "map/ZoomLevelBroadcaster.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ZoomLevelBroadcaster);

void ZoomLevelBroadcaster::Reflect(engine::Reflector& r) {
    r("belongedObjects", _belongedObjects);
}

void ZoomLevelBroadcaster::SetZoomLevel(float zoomLevel) {
    for (const engine::Ref<BaseZoomableObject>& entry : _belongedObjects) {
        BaseZoomableObject* object = entry.get();
        // Only a direct entry of itself is skipped, so longer loops must be kept out of the lists.
        if (object && object != this) object->SetZoomLevel(zoomLevel);
    }
}

}  // namespace morvella
