/*
 * Creates the group's objects each time the base class reports a switch to on. They are not
 * remembered here, so the group cannot remove them later.
 */
#include "stage/activation/ActivatedGroup.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivatedGroup);

void ActivatedGroup::Reflect(engine::Reflector& r) {
    ActivatedObject::Reflect(r);
    r("replaceSettings", _replaceSettings)("replaceDatas", _replaceDatas);
}

void ActivatedGroup::OnActivate() {
    if (!_replaceSettings) return;
    for (const ReplaceData& data : _replaceDatas) {
        const int index = data.indexIsRandom ? _replaceSettings->GetRandomIndex() : data.selectedIndex;
        auto prefab = _replaceSettings->GetObjectAt(index);
        if (!prefab) continue;
        // For an unturned, unscaled group at (10, 5, 0), an entry at (2, 0, 0) lands at (12, 5,
        // 0).
        const engine::Vector3 position = transform().TransformPoint(data.position);
        const float angle = engine::Random::Range(data.minRotation, data.maxRotation);
        engine::Instantiate(prefab, position, angle);
    }
}

}  // namespace morvella
