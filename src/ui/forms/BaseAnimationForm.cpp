#include "ui/forms/BaseAnimationForm.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseAnimationForm);

engine::Routine BaseAnimationForm::Show() {
    co_return;
}

engine::Routine BaseAnimationForm::Process() {
    co_await engine::NextFrame{};
}

}  // namespace morvella
