/*
 * Registers the asset type, so that data naming it can be loaded.
 */
#include "startup/GlobalSettings.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(GlobalSettings);

}  // namespace morvella
