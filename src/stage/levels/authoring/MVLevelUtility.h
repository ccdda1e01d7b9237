#pragma once
// Builds a replacement group from a formation: a "Group" object on the layer "Activated"
// with one "Unit" per record, each moved back by the formation's offset, and its box fitted.
// The group's unit list stays empty; whoever saves the level links it.

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace morvella {

class BaseFormationSettingsObject;
class DefaultReplacementUnitGroup;

class MVLevelUtility {
public:
    /// Null without a formation. `parent` null: a root of the active scene. The records are
    /// copied: the formation is never written.
    static DefaultReplacementUnitGroup* CreateGroup(engine::Vector3 position,
                                                    const BaseFormationSettingsObject* formationSettings,
                                                    engine::Transform* parent);
};

}  // namespace morvella
