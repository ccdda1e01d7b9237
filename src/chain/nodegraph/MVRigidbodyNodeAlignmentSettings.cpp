/*
 * Reflects the force mode, the line direction and the four curves under their field names and
 * registers the type as an asset, so that the tuning of a pass can be kept as data.
 */
#include "chain/nodegraph/MVRigidbodyNodeAlignmentSettings.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVRigidbodyNodeAlignmentSettings::Reflect(engine::Reflector& r) {
    r("_forceMode", _forceMode)("_alignmentDirection", _alignmentDirection);
    r("_forceScaleCurveWithDistance", _forceScaleCurveWithDistance)("_forceScaleCurveWithDirection",
                                                                    _forceScaleCurveWithDirection);
    r("_forceMinCurve", _forceMinCurve)("_forceMaxCurve", _forceMaxCurve);
}

MV_REGISTER_ASSET(MVRigidbodyNodeAlignmentSettings);

}  // namespace morvella
