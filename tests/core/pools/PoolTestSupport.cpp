/*
 * Registers the two pooled component types with the engine's type registry.
 */
#include "core/pools/PoolTestSupport.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella::testing {

MV_REGISTER_COMPONENT(PooledItem);
MV_REGISTER_COMPONENT(FlowItem);

}  // namespace morvella::testing
