/*
 * Activates a list of units in turn and fits the group's box around its child objects. The two
 * work on different sets: activation follows _units, the box follows the transform's direct
 * children.
 */
#include "stage/levels/DefaultReplacementUnitGroup.h"

#include <algorithm>

#include "core/helpers/MVGlobalUtility.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(DefaultReplacementUnitGroup);

void DefaultReplacementUnitGroup::Reflect(engine::Reflector& r) {
    r("groupCollider", _groupCollider)("color", _color)("_units", _units);
}

void DefaultReplacementUnitGroup::Activate() {
    // References that no longer resolve are skipped, so one lost unit does not stop those after
    // it.
    for (const auto& unit : _units)
        if (BaseReplacementUnit* u = unit.get()) u->Activate();
}

void DefaultReplacementUnitGroup::RecalculateCollieion() {
    if (!_groupCollider) {
        engine::BoxCollider* box = sceneObject()->GetComponent<engine::BoxCollider>();
        if (!box) box = sceneObject()->AddComponent<engine::BoxCollider>();
        // Only a box found or added here is made a trigger; one already assigned keeps its own
        // setting.
        box->set_isTrigger(true);
        _groupCollider.Reset(box);
    }
    std::vector<engine::SceneObject*> children;
    for (engine::Transform* child : transform().children()) children.push_back(child->sceneObject());
    const engine::Rect r = MVGlobalUtility::Calculate2DInclusionRect<engine::SceneObject>(children);
    // The rectangle is in world space but the offset is relative to this object, hence the
    // conversion.
    const engine::Vector3 centre = transform().InverseTransformPoint({r.center().x, r.center().y, 0});
    _groupCollider->set_offset({centre.x, centre.y});
    // A rectangle 1.2 wide and 5 high gives a box of 2 by 5.
    _groupCollider->set_size({std::max(r.width, 2.0f), std::max(r.height, 2.0f)});
}

}  // namespace morvella
