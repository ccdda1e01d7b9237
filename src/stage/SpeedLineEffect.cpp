/*
 * Registers the effect as a scene component and ties its particle, angle, density and camera
 * fields to data keys.
 */
#include "stage/SpeedLineEffect.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void SpeedLineEffect::Reflect(engine::Reflector& r) {
    r("_particle", _particle)("_angle", _angle)("_density", _density);
    r("_adjustTargetCamera", _adjustTargetCamera)("_targetCamera", _targetCamera);
}

MV_REGISTER_COMPONENT(SpeedLineEffect);

}  // namespace morvella
