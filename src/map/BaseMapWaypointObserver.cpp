/*
 * Registers the tap source base with the engine's type registry.
 */
#include "map/BaseMapWaypointObserver.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMapWaypointObserver);

}  // namespace morvella
