#pragma once
// Draws a line with a swipe and makes it solid: the swipe's points (kept only when they are
// more than 0.1 apart) feed the line renderer as it goes, and at the swipe's end the edge
// collider of the same object takes them in its local space.
//
//   {"type": "PolylineDrawer"}  beside an EdgeCollider, a LineRenderer and a swipe provider

#include <vector>

#include "core/input/ISwipeEventProvider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"

namespace morvella {

class PolylineDrawer : public engine::Component {
public:
    static constexpr float kMinimumStep = 0.1f;

    const std::vector<engine::Vector3>& positions() const { return _positions; }

protected:
    void Awake() override;

private:
    void Begin(engine::Vector2 at);
    void Sample(const SwipeEventData& swipe);
    void End();
    void ShowLine();

    engine::Ref<engine::EdgeCollider> _edgeCollider;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    std::vector<engine::Vector3> _positions;
};

}  // namespace morvella
