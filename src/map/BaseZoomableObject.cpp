/*
 * Registers the zoom follower base and the broadcaster base built on it.
 */
#include "map/BaseZoomableObject.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseZoomableObject);
MV_REGISTER_COMPONENT(BaseZoomLevelBroadcaster);

}  // namespace morvella
