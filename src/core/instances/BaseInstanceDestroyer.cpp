/*
 * Enters the registry component, otherwise defined in its header, in the type registry.
 */
#include "core/instances/BaseInstanceDestroyer.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseInstanceDestroyer);

}  // namespace morvella
