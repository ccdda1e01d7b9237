/*
 * Registers the component type; its methods are defined in the header.
 */
#include "map/BaseMapCameraAdjuster.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMapCameraAdjuster);

}  // namespace morvella
