/*
 * Keeps the panel open by looping a frame at a time on one flag, which the close button's click
 * clears and each run of Process raises again.
 */
#include "ui/forms/TutorialForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TutorialForm);

void TutorialForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_closeButton", _closeButton);
}

void TutorialForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &TutorialForm::OnClickedClose);
}

engine::Routine TutorialForm::Process() {
    _isWaiting = true;
    while (_isWaiting) co_await engine::NextFrame{};
}

}  // namespace morvella
