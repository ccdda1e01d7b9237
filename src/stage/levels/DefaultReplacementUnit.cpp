/*
 * Keeps a unit's record and its transform in step, and turns the record's table address into an
 * instance when the unit is activated.
 */
#include "stage/levels/DefaultReplacementUnit.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/BaseLevelAssetsProvider.h"
#include "stage/levels/BaseLevelCore.h"

namespace morvella {

MV_REGISTER_COMPONENT(DefaultReplacementUnit);

void DefaultReplacementUnit::Reflect(engine::Reflector& r) {
    r("unitData", _unitData);
}

void DefaultReplacementUnit::SetUnitData(const FormationUnitData& data) {
    _unitData = data;
    transform().set_localPosition(_unitData.localPosition);
    transform().set_localRotation(_unitData.localRotation);
}

// The transform is the authority on placement: a position written through the returned pointer
// does not move the unit and is overwritten by the next call. Use SetUnitData to move it.
FormationUnitData* DefaultReplacementUnit::GetUnitData() {
    _unitData.localPosition = transform().localPosition();
    _unitData.localRotation = transform().localRotation();
    return &_unitData;
}

void DefaultReplacementUnit::Activate() {
    BaseLevelCore* core = BaseLevelCore::instance();
    BaseLevelAssetsProvider* provider = core ? core->GetAssetsProvider() : nullptr;
    auto table = provider ? provider->GetReplacementSettingsTable() : nullptr;
    if (!table) return;
    // With typeIdx.idx 0 and idx.idx 1 this asks for position 1 of kind 0.
    auto entry = table->GetReplacementSettings(_unitData.typeIdx.idx, _unitData.idx.idx);
    auto prefab = entry ? entry->GetPrefab() : nullptr;
    if (!prefab) return;
    engine::Instantiate(prefab, transform().position(), transform().rotation());
}

}  // namespace morvella
