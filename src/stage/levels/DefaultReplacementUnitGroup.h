#pragma once
// A replacement group: a trigger box on the layer "Activated" that activates its units in
// order each time it enters the activation box. It keeps no memory of having done so.
//
//   {"type": "DefaultReplacementUnitGroup", "groupCollider": "Group",
//    "_units": ["Group/Unit0", "Group/Unit1"]}

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "stage/levels/BaseReplacementUnit.h"
#include "stage/levels/BaseReplacementUnitGroup.h"

namespace morvella {

class DefaultReplacementUnitGroup : public BaseReplacementUnitGroup {
public:
    void Activate() override;
    /// Fits the trigger box (taken or added when unset) around the children's world x and y,
    /// never smaller than 2 by 2.
    void RecalculateCollieion() override;

    engine::BoxCollider* groupCollider() const { return _groupCollider.get(); }
    const std::vector<engine::Ref<BaseReplacementUnit>>& units() const { return _units; }
    std::vector<engine::Ref<BaseReplacementUnit>>& units() { return _units; }
    engine::Color color() const { return _color; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::BoxCollider> _groupCollider;
    /// The colour the authoring view draws the group in.
    engine::Color _color{0.9f, 0.5f, 0.5f, 0.5f};
    std::vector<engine::Ref<BaseReplacementUnit>> _units;
};

}  // namespace morvella
