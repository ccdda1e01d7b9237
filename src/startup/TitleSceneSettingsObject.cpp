/*
 * Registers both title settings types as assets with the type registry.
 */
#include "startup/TitleSceneSettingsObject.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(BaseTitleSceneSettingsObject);
MV_REGISTER_ASSET(TitleSceneSettingsObject);

}  // namespace morvella
