#pragma once
// Samples its object's Bezier spline into its line renderer: n + 1 world points at i / n.
// The route-authoring tool runs it.
//
//   {"type": "RouteRenderingSample", "resolution": 100}

#include "core/curves/BezierSpline.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class RouteRenderingSample : public engine::Component {
public:
    /// Nothing without the line renderer or the spline, or for n below 1.
    void ApplyPath(int resolution);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::LineRenderer> _lineRenderer;
    engine::Ref<BezierSpline> _bezier;
    int _resolution = 100;
};

}  // namespace morvella
