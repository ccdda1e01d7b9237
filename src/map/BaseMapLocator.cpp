/*
 * Registers the empty tile locator base with the engine's type registry.
 */
#include "map/BaseMapLocator.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMapLocator);

}  // namespace morvella
