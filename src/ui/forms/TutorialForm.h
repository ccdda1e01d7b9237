#pragma once
// A stage tutorial panel: stays until its close button is pressed.

#include "engine/ui/Button.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class TutorialForm : public BaseAnimationForm {
public:
    engine::Routine Process() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void OnClickedClose() { _isWaiting = false; }

    engine::Ref<engine::Button> _closeButton;
    bool _isWaiting = false;
};

}  // namespace morvella
