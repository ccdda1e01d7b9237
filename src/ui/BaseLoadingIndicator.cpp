/*
 * Registers the indicator's base type as a component the engine knows.
 */
#include "ui/BaseLoadingIndicator.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseLoadingIndicator);

}  // namespace morvella
