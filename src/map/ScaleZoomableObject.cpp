/*
 * Maps a zoom level through a curve to one uniform scale, and leaves everything alone when no
 * target is set.
 */
#include "map/ScaleZoomableObject.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScaleZoomableObject);

void ScaleZoomableObject::Reflect(engine::Reflector& r) {
    r("target", _target)("scaleRange", _scaleRange)("multiplierCurve", _multiplierCurve);
}

void ScaleZoomableObject::SetZoomLevel(float zoomLevel) {
    engine::Transform* target = _target.get();
    if (!target) return;
    const float width = std::fabs(_scaleRange.max() - _scaleRange.min());
    // With a range of 1 to 3 and a curve result of 0.5, the scale is 1 + 0.5 x 2 = 2.
    const float s = _scaleRange.min() + _multiplierCurve.Evaluate(std::clamp(zoomLevel, 0.0f, 1.0f)) * width;
    target->set_localScale({s, s, s});
}

}  // namespace morvella
