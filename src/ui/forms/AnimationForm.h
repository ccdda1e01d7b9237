#pragma once
// A form that stays until its close button is pressed, anew at every show.

#include "engine/ui/Button.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class AnimationForm : public BaseAnimationForm {
public:
    engine::Routine Process() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void OnClickedClose() { _forceHide = true; }

    engine::Ref<engine::Button> _closeButton;
    bool _forceHide = false;
};

}  // namespace morvella
