/*
 * Binds a default formation's offset and unit records to their stored keys, and registers the
 * formation assets together with LevelRecipe, whose own Reflect is inline in its header.
 */
#include "stage/levels/authoring/FormationSettings.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/authoring/LevelRecipe.h"

namespace morvella {

void DefaultFormationSettingsObject::Reflect(engine::Reflector& r) {
    r("offsetFromGravity", offsetFromGravity)("unitDatas", unitDatas);
}

MV_REGISTER_ASSET(BaseFormationSettingsObject);
MV_REGISTER_ASSET(DefaultFormationSettingsObject);
MV_REGISTER_ASSET(LevelRecipe);

}  // namespace morvella
