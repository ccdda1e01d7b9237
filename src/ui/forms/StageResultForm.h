#pragma once
// The stage's result card, opened once the run's records are saved: the stage card of
// `StageInfoForm` with its notices, then a play-again button that reloads "Main" and an exit
// button that goes on to "Interlude" (towards the credits when this run earned the first star
// of a stage that asks for them). Its buttons change the scene, so the show never ends by
// itself; a refused change unlocks the card again.
//
//   {"type": "StageResultForm", "_root": "./Root", "_playAgainButton": "./Root/Card/Again",
//    "_exitButon": "./Root/Card/Exit"}

#include "core/runtime/MVVolatileData.h"
#include "engine/ui/Button.h"
#include "ui/forms/StageInfoForm.h"

namespace morvella {

class StageResultForm : public StageInfoForm {
public:
    engine::Button* playAgainButton() const { return _playAgainButton.get(); }
    engine::Button* exitButton() const { return _exitButon.get(); }
    InterludeProcess interludeProcess() const { return _interludeProcess; }

    /// Fills the card, wires the buttons for this show and picks the way out before the
    /// notices change the record.
    void OnBeganToShow() override;
    void OnBeganToHide() override;
    /// Towards the credits only for the first star of a stage that asks for them.
    InterludeProcess SelectInterludeProcess() const;

    void OnClickedPlayAgainButton();
    void OnClickedExitButton();

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine ChangeScene(const std::string& sceneName);

    engine::Ref<engine::Button> _playAgainButton;
    engine::Ref<engine::Button> _exitButon;
    InterludeProcess _interludeProcess = InterludeProcess::MainToMap;
    int _playAgainListener = 0;
    int _exitListener = 0;
};

}  // namespace morvella
