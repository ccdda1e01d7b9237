/*
 * Registers the empty route threshold base with the type registry.
 */
#include "map/BasePathRailer.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BasePathRailer);

}  // namespace morvella
