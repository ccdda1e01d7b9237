/*
 * Drives a menu bar through four animator triggers and its canvas group's interactable flag. Show
 * and hide orders all go through Fire, which clears the other triggers before setting its own.
 * Controls are switched separately, so hiding the bar does not by itself disable them.
 */
#include "ui/AnimationMenu.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AnimationMenu);

void AnimationMenu::Reflect(engine::Reflector& r) {
    r("group", _group)("animator", _animator)("showTrigger", _showTrigger)(
        "showImmediateTrigger", _showImmediateTrigger)("hideTrigger", _hideTrigger)(
        "hideImmediateTrigger", _hideImmediateTrigger)("showOnStart", _showOnStart);
}

void AnimationMenu::Start() {
    // A derived menu that overrides Start without calling this one loses the showOnStart
    // behaviour.
    if (_showOnStart) ShowImmediate();
}

void AnimationMenu::Fire(const std::string& trigger) {
    engine::Animator* animator = _animator.get();
    // Without an animator the order is dropped, not kept for later.
    if (!animator) return;
    // The latest order wins: one the bar's state had no use for must not fire later.
    for (const std::string* other :
         {&_showTrigger, &_showImmediateTrigger, &_hideTrigger, &_hideImmediateTrigger})
        if (*other != trigger) animator->ResetTrigger(*other);
    animator->SetTrigger(trigger);
}

void AnimationMenu::TurnUIElementOn() {
    if (engine::CanvasGroup* group = _group.get()) group->set_interactable(true);
}

void AnimationMenu::TurnUIElementOff() {
    if (engine::CanvasGroup* group = _group.get()) group->set_interactable(false);
}

}  // namespace morvella
