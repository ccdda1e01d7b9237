/*
 * Creates the level object for one unit record by walking from the current level core to its
 * assets provider, the replacement table, the entry and its prefab. Each link is tested before the
 * next is used, so a gap at any step ends in null and creates nothing.
 */
#include "stage/levels/authoring/UnitReplacer.h"

#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/BaseLevelAssetsProvider.h"
#include "stage/levels/BaseLevelCore.h"

namespace morvella {

engine::SceneObject* DefaultUnitReplacer::InstantiateUnit(engine::Vector3 position, float rotationDegrees,
                                                          const FormationUnitData& unitData) {
    BaseLevelCore* core = BaseLevelCore::instance();
    BaseLevelAssetsProvider* provider = core ? core->GetAssetsProvider() : nullptr;
    auto table = provider ? provider->GetReplacementSettingsTable() : nullptr;
    // The record's typeIdx and idx together select the entry.
    auto entry = table ? table->GetReplacementSettings(unitData.typeIdx.idx, unitData.idx.idx) : nullptr;
    auto prefab = entry ? entry->GetPrefab() : nullptr;
    if (!prefab) return nullptr;
    return engine::Instantiate(prefab, position, rotationDegrees);
}

void DefaultUnitReplacer::Reflect(engine::Reflector& r) {
    r("targetCamera", targetCamera);
}

MV_REGISTER_COMPONENT(BaseUnitReplacer);
MV_REGISTER_COMPONENT(DefaultUnitReplacer);

}  // namespace morvella
