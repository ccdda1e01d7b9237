/*
 * Registers the older pin bases, both without behaviour of their own.
 */
#include "map/BaseWayPoint.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseWayPoint);
MV_REGISTER_COMPONENT(BaseWayPointMessageOperator);

}  // namespace morvella
