/*
 * Swaps the form between per-chapter animators, handing the chosen one to the base class and
 * switching the scene objects that carry them on and off.
 */
#include "ui/forms/SubtitleForm.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SubtitleForm);

void SubtitleForm::Reflect(engine::Reflector& r) {
    AutoAnimationForm::Reflect(r);
    r("_animators", _animators)("_prevAnimatorIndex", _prevAnimatorIndex);
}

void SubtitleForm::SetAnimator(int idx) {
    if (idx < 0 || idx >= GetChapterCount()) return;
    engine::Animator* chosen = _animators[idx].get();
    set_animator(chosen);
    if (chosen) chosen->sceneObject()->SetActive(true);
    // The same index twice leaves its object off until the next show.
    if (_prevAnimatorIndex >= 0 && _prevAnimatorIndex < GetChapterCount())
        if (engine::Animator* previous = _animators[_prevAnimatorIndex].get())
            previous->sceneObject()->SetActive(false);
    // Defaults to -1, which the range test above rejects, so a first choice turns nothing off;
    // choosing 0 and then 2 turns object 2 on and object 0 off.
    _prevAnimatorIndex = idx;
}

void SubtitleForm::OnBeganToShow() {
    if (engine::Animator* current = animator()) current->sceneObject()->SetActive(true);
}

}  // namespace morvella
