/*
 * Registers the base group as a component; its empty behaviour is inline.
 */
#include "stage/levels/BaseReplacementUnitGroup.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseReplacementUnitGroup);

}  // namespace morvella
