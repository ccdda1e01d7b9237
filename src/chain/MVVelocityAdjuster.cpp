#include "chain/MVVelocityAdjuster.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVVelocityAdjuster::Reflect(engine::Reflector& r) {
    r("_applyTarget", _applyTarget);
    r("_permanentVelocity", _permanentVelocity)("_temporaryVelocity", _temporaryVelocity);
}

MV_REGISTER_COMPONENT(MVVelocityAdjuster);

}  // namespace morvella
