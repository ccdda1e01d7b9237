/*
 * Registers the base unit as a component; its empty behaviour is inline.
 */
#include "stage/levels/BaseReplacementUnit.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseReplacementUnit);

}  // namespace morvella
