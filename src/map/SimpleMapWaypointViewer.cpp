/*
 * Switches a pin's root object on and off and passes triggers and the zoom level to up to two
 * animators. The immediate methods touch only the root; Show and Hide call them first, then fire a
 * trigger and wait. The root and both animators are optional, and a missing one is passed over.
 */
#include "map/SimpleMapWaypointViewer.h"

#include <algorithm>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SimpleMapWaypointViewer);

void SimpleMapWaypointViewer::Reflect(engine::Reflector& r) {
    r("rootViewer", _rootViewer)("animator", _animator)("subAnimator", _subAnimator)(
        "showTriggerName", _showTriggerName)("showDelay", _showDelay)("hideTriggerName", _hideTriggerName)(
        "hideDelay", _hideDelay)("viewLevelParamName", _viewLevelParamName);
}

// The result tells Show and Hide whether an animation may be running and so whether to wait; one
// animator of the two is enough.
bool SimpleMapWaypointViewer::FireOnBoth(const std::string& trigger) {
    engine::Animator* main = _animator.get();
    engine::Animator* sub = _subAnimator.get();
    if (main) main->SetTrigger(trigger);
    if (sub) sub->SetTrigger(trigger);
    return main || sub;
}

void SimpleMapWaypointViewer::ShowImmediate() {
    if (engine::Transform* root = _rootViewer.get()) root->sceneObject()->SetActive(true);
}

void SimpleMapWaypointViewer::HideImmediate() {
    if (engine::Transform* root = _rootViewer.get()) root->sceneObject()->SetActive(false);
}

engine::Routine SimpleMapWaypointViewer::Show() {
    // The root is switched on before the trigger, so an animator on it is not triggered while the
    // root is still off.
    ShowImmediate();
    if (FireOnBoth(_showTriggerName)) co_await engine::WaitForSecondsRealtime(_showDelay);
}

engine::Routine SimpleMapWaypointViewer::Hide() {
    HideImmediate();
    if (FireOnBoth(_hideTriggerName)) co_await engine::WaitForSecondsRealtime(_hideDelay);
}

void SimpleMapWaypointViewer::SetZoomLevel(float level) {
    // Both animators get the same limited value: a level of 1.3 arrives as 1.
    const float clamped = std::clamp(level, 0.0f, 1.0f);
    if (engine::Animator* main = _animator.get()) main->SetFloat(_viewLevelParamName, clamped);
    if (engine::Animator* sub = _subAnimator.get()) sub->SetFloat(_viewLevelParamName, clamped);
}

}  // namespace morvella
