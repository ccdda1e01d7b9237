#include "stage/levels/DefaultReplacementUnitGroup.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(DefaultReplacementUnitGroup);

void DefaultReplacementUnitGroup::Reflect(engine::Reflector& r) {
    r("groupCollider", _groupCollider)("color", _color)("_units", _units);
}

void DefaultReplacementUnitGroup::Activate() {
    for (const auto& unit : _units)
        if (BaseReplacementUnit* u = unit.get()) u->Activate();
}

}  // namespace morvella
