#pragma once
// Scales its target with the zoom level: min + curve(clamp01(level)) x |max - min|, on all
// three axes; with the defaults 1 at the closest view and 10 at the farthest.
//
//   {"type": "ScaleZoomableObject", "target": ".", "scaleRange": {"min": 1, "max": 3}}

#include "core/helpers/MinMax.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "map/BaseZoomableObject.h"

namespace morvella {

class ScaleZoomableObject : public BaseZoomableObject {
public:
    void SetZoomLevel(float zoomLevel) override;
    void set_target(engine::Transform* target) { _target = target; }
    void set_scaleRange(MinMax range) { _scaleRange = range; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Transform> _target;
    MinMax _scaleRange{1, 10};
    engine::AnimationCurve _multiplierCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

}  // namespace morvella
