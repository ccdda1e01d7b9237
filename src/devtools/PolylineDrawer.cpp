/*
 * Turns swipe events into a list of world points: Begin restarts the list, Sample extends it, and
 * End converts it for the collider. The line is redrawn after every change to the list, while the
 * collider keeps its former shape until a swipe ends.
 */
#include "devtools/PolylineDrawer.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(PolylineDrawer);

void PolylineDrawer::Awake() {
    engine::SceneObject* object = sceneObject();
    _edgeCollider = object->GetComponent<engine::EdgeCollider>();
    _lineRenderer = object->GetComponent<engine::LineRenderer>();
    const ISwipeEventProvider* swipes = object->GetComponent<ISwipeEventProvider>();
    if (!swipes) return;
    // AddTo ties each subscription to this component, because the lambdas hold a bare this.
    swipes->StartSwipe().Subscribe([this](engine::Vector2 at) { Begin(at); }).AddTo(this);
    swipes->Swipe().Subscribe([this](const SwipeEventData& swipe) { Sample(swipe); }).AddTo(this);
    swipes->EndSwipe().Subscribe([this](const SwipeEventData&) { End(); }).AddTo(this);
}

void PolylineDrawer::ShowLine() {
    if (engine::LineRenderer* line = _lineRenderer.get()) {
        line->set_positionCount(static_cast<int>(_positions.size()));
        line->SetPositions(_positions);
    }
}

void PolylineDrawer::Begin(engine::Vector2 at) {
    _positions.clear();
    _positions.push_back({at.x, at.y, 0});
    ShowLine();
}

void PolylineDrawer::Sample(const SwipeEventData& swipe) {
    const engine::Vector2 step{swipe.Current.x - swipe.Prev.x, swipe.Current.y - swipe.Prev.y};
    // Squared lengths avoid a root. A step of (0.3, 0.4) gives 0.25 against 0.01 and is kept;
    // (0.05, 0.05) gives 0.005 and is dropped.
    if (step.x * step.x + step.y * step.y <= kMinimumStep * kMinimumStep) return;
    _positions.push_back({swipe.Current.x, swipe.Current.y, 0});
    ShowLine();
}

void PolylineDrawer::End() {
    engine::EdgeCollider* collider = _edgeCollider.get();
    // An edge needs two points, so a mere tap leaves the collider as it was.
    if (!collider || _positions.size() <= 1) return;
    std::vector<engine::Vector2> points;
    for (const engine::Vector3& world : _positions) {
        const engine::Vector3 local = sceneObject()->transform().InverseTransformPoint(world);
        points.push_back({local.x, local.y});
    }
    collider->set_points(std::move(points));
}

}  // namespace morvella
