#pragma once
// The stage scene's form holder: the forms placed with it in the scene, each none when the
// scene sets none.
//
//   {"type": "MainSceneFormProvider", "_stageResultForm": "Forms/Result",
//    "_shareSelectForm": "Forms/ShareSelect", "_shareConfirmationForm": "Forms/ShareConfirm",
//    "_pauseForm": "Forms/Pause"}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"
#include "ui/forms/PauseForm.h"
#include "ui/forms/ShareConfirmationForm.h"
#include "ui/forms/ShareSelectForm.h"
#include "ui/forms/StageResultForm.h"

namespace morvella {

class MainSceneFormProvider : public Global::Singleton<MainSceneFormProvider> {
public:
    StageResultForm* stageResultForm() const { return _stageResultForm.get(); }
    ShareSelectForm* shareSelectForm() const { return _shareSelectForm.get(); }
    ShareConfirmationForm* shareConfirmationForm() const { return _shareConfirmationForm.get(); }
    PauseForm* pauseForm() const { return _pauseForm.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<StageResultForm> _stageResultForm;
    engine::Ref<ShareSelectForm> _shareSelectForm;
    engine::Ref<ShareConfirmationForm> _shareConfirmationForm;
    engine::Ref<PauseForm> _pauseForm;
};

}  // namespace morvella
