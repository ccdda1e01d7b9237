#pragma once
// The look of a decoration pin: shown and hidden with its animators' triggers and a real-time
// wait after them (none without animators), and the zoom level as a float parameter clamped to
// 0..1. Stars, coins, counts and badges are the main pin's (MapWaypointViewer).
//
//   {"type": "SimpleMapWaypointViewer", "rootViewer": "Root", "animator": "Root", "subAnimator": "Shadow"}

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "map/BaseMapWaypointViewer.h"

namespace morvella {

class SimpleMapWaypointViewer : public BaseMapWaypointViewer {
public:
    engine::Routine Show() override;
    void ShowImmediate() override;
    engine::Routine Hide() override;
    void HideImmediate() override;
    void SetZoomLevel(float level) override;

    engine::Animator* animator() const { return _animator.get(); }
    engine::Animator* subAnimator() const { return _subAnimator.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    /// Fires `trigger` on each animator present; false with none.
    bool FireOnBoth(const std::string& trigger);

    engine::Ref<engine::Transform> _rootViewer;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Animator> _subAnimator;
    std::string _showTriggerName = "Show";
    float _showDelay = 0.2f;
    std::string _hideTriggerName = "Hide";
    float _hideDelay = 0.2f;
    std::string _viewLevelParamName = "Zoom";
};

}  // namespace morvella
