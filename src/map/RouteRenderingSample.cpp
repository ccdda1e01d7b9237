/*
 * Turns the spline on its own object into the point list of the line renderer beside it. Awake
 * finds both components, so ApplyPath does nothing before then.
 */
#include "map/RouteRenderingSample.h"

#include <vector>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(RouteRenderingSample);

void RouteRenderingSample::Reflect(engine::Reflector& r) {
    r("resolution", _resolution);
}

void RouteRenderingSample::Awake() {
    _lineRenderer = sceneObject()->GetComponent<engine::LineRenderer>();
    _bezier = sceneObject()->GetComponent<BezierSpline>();
}

void RouteRenderingSample::ApplyPath(int resolution) {
    engine::LineRenderer* line = _lineRenderer.get();
    BezierSpline* spline = _bezier.get();
    if (!line || !spline || resolution < 1) return;
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<size_t>(resolution) + 1);
    // The end is included, so both ends of the curve are drawn: a resolution of 4 gives five
    // points, at 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i <= resolution; ++i)
        points.push_back(spline->GetPoint(static_cast<float>(i) / static_cast<float>(resolution)));
    line->SetPositions(std::move(points));
}

}  // namespace morvella
