/*
 * Keeps the form open by checking a flag once a frame until the close button's click handler sets
 * it.
 */
#include "ui/forms/AnimationForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AnimationForm);

void AnimationForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_closeButton", _closeButton)("_forceHide", _forceHide);
}

void AnimationForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &AnimationForm::OnClickedClose);
}

engine::Routine AnimationForm::Process() {
    // Cleared here, so a click made during the show delay does not count and a previous close
    // cannot end this show.
    _forceHide = false;
    while (!_forceHide) co_await engine::NextFrame{};
}

}  // namespace morvella
