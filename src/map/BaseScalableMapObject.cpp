/*
 * Registers the zoom-scaled base and its default with the type registry.
 */
#include "map/BaseScalableMapObject.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseScalableMapObject);
MV_REGISTER_COMPONENT(DefaultScalableMapObject);

}  // namespace morvella
