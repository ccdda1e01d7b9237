/*
 * Runs a small countdown that shows the hand through animator triggers. Awake or ShowWithDelay
 * arms it, Update counts and calls Show, and Hide is a routine that waits for the animation before
 * switching the object off.
 */
#include "ui/HandArrowController.h"

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(HandArrowController);

void HandArrowController::Reflect(engine::Reflector& r) {
    r("animator", _animator)("showTriggerName", _showTriggerName)("hideTriggerName", _hideTriggerName)(
        "hideDelay", _hideDelay)("autoDisplay", _autoDisplay)("displayWait", _displayWait);
}

void HandArrowController::Awake() {
    if (_autoDisplay) {
        _willDisplay = true;
        _elapsedDisplayWait = 0;
    } else if (sceneObject()->activeSelf()) {
        sceneObject()->SetActive(false);
    }
}

void HandArrowController::Update() {
    // The elapsed time doubles as the once-only latch: `_willDisplay` stays true after the show,
    // but a count past `_displayWait` stops further ones until it is set back to 0.
    if (!_willDisplay || _elapsedDisplayWait > _displayWait) return;
    _elapsedDisplayWait += engine::Time::deltaTime();
    if (_elapsedDisplayWait > _displayWait) Show();
}

void HandArrowController::ShowWithDelay() {
    if (_isShown) return;
    sceneObject()->SetActive(true);
    _willDisplay = true;
    _elapsedDisplayWait = 0;
}

void HandArrowController::Show() {
    sceneObject()->SetActive(true);
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_showTriggerName);
    _isShown = true;
}

engine::Routine HandArrowController::Hide() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_hideTriggerName);
    float t = 0;
    // Waits at least one frame even with no delay; with 0.5 s and frames of 0.25 s it waits three.
    while (t <= _hideDelay) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Cleared only now, so ShowWithDelay is ignored while the hide animation still runs.
    _isShown = false;
    sceneObject()->SetActive(false);
}

void HandArrowController::CancelDisplay() {
    _willDisplay = false;
    sceneObject()->SetActive(false);
}

}  // namespace morvella
