/*
 * Turns a formation's records into live objects in one pass: group first, then a child unit per
 * record, then the group's box. A new group is built on each call, and existing ones are left
 * alone.
 */
#include "stage/levels/authoring/MVLevelUtility.h"

#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "stage/levels/DefaultReplacementUnit.h"
#include "stage/levels/DefaultReplacementUnitGroup.h"
#include "stage/levels/authoring/FormationSettings.h"

namespace morvella {

DefaultReplacementUnitGroup* MVLevelUtility::CreateGroup(engine::Vector3 position,
                                                         const BaseFormationSettingsObject* formationSettings,
                                                         engine::Transform* parent) {
    if (!formationSettings) return nullptr;
    engine::SceneObject* object =
        parent ? engine::SceneObject::Create("Group", parent) : engine::SceneObject::Create("Group");
    auto* group = object->AddComponent<DefaultReplacementUnitGroup>();
    // The position is local, so it is relative to `parent` when there is one.
    object->transform().set_localPosition(position);

    const std::vector<FormationUnitData> datas = formationSettings->GetDatas();
    // A negative index means the layer name is unknown; the object then keeps the layer it was
    // created with.
    if (const int layer = engine::Layers::NameToLayer("Activated"); layer >= 0) object->set_layer(layer);
    const engine::Vector3 offset = formationSettings->GetOffsetFromGravity();
    for (const FormationUnitData& data : datas) {
        engine::SceneObject* unitObject = engine::SceneObject::Create("Unit", &object->transform());
        auto* unit = unitObject->AddComponent<DefaultReplacementUnit>();
        unit->SetUnitData(data);
        // Comes after SetUnitData because it reads the position the record gave: (-2, 0, 0) with
        // offset (1, 0, 0) ends at (-3, 0, 0).
        unitObject->transform().set_localPosition(unitObject->transform().localPosition() - offset);
    }
    group->RecalculateCollieion();
    return group;
}

}  // namespace morvella
