/*
 * Registers MVObject with the engine's type registry as a component.
 */
#include "chain/MVObject.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MVObject);

}  // namespace morvella
