/*
 * Switches a display root on and off and fires the matching animator triggers. Start leaves the
 * root hidden until the first Show.
 */
#include "ui/LoadingIndicator.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(LoadingIndicator);

void LoadingIndicator::Reflect(engine::Reflector& r) {
    r("displayRoot", _displayRoot)("animator", _animator)("showTrigger", _showTrigger)("hideTrigger",
                                                                                       _hideTrigger);
}

void LoadingIndicator::Start() {
    if (engine::SceneObject* root = _displayRoot.get()) root->SetActive(false);
}

void LoadingIndicator::Show() {
    engine::SceneObject* root = _displayRoot.get();
    engine::Animator* animator = _animator.get();
    // Both are needed before either is touched, so a half-wired indicator never appears without
    // its animation.
    if (!root || !animator) return;
    // The root goes on before the trigger is set, as the animator may sit on that same object.
    root->SetActive(true);
    animator->SetTrigger(_showTrigger);
}

void LoadingIndicator::Hide() {
    engine::SceneObject* root = _displayRoot.get();
    engine::Animator* animator = _animator.get();
    if (!root || !animator) return;
    root->SetActive(false);
    animator->SetTrigger(_hideTrigger);
}

}  // namespace morvella
