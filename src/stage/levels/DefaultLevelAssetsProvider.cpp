/*
 * Stores the replacement table under one field and passes refresh requests down to the units
 * below.
 */
#include "stage/levels/DefaultLevelAssetsProvider.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/BaseReplacementUnit.h"

namespace morvella {

MV_REGISTER_COMPONENT(DefaultLevelAssetsProvider);

void DefaultLevelAssetsProvider::Reflect(engine::Reflector& r) {
    r("repTable", repTable);
}

// Storing a new table does not call this, so whoever swaps the table has to call it afterwards.
void DefaultLevelAssetsProvider::NotifyUpdateRepTable() {
    for (BaseReplacementUnit* unit : sceneObject()->GetComponentsInChildren<BaseReplacementUnit>())
        unit->UpdateReplacementSettings();
}

}  // namespace morvella
