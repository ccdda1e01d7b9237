#pragma once
// The stage's pause dialog: sound effects and music on or off (written when it hides), back to
// the map, or play on (close or the background). The opener pauses the game before the show
// and resumes it afterwards; the form leaves the time scale alone. The map button stops the
// music, starts the change to "Map" and removes the run's objects; a refused change keeps the
// run as it is.
//
//   {"type": "PauseForm", "_root": "./Root", "_sfxToggleButton": "./Root/Panel/SFX",
//    "_bgmToggleButton": "./Root/Panel/BGM", "_mapButton": "./Root/Panel/Map",
//    "_closeButton": "./Root/Panel/Close", "_backgroundDetector": "./Root/Background"}

#include "engine/ui/Button.h"
#include "ui/ToggleButton.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class PauseForm : public BaseAnimationForm {
public:
    ToggleButton* sfxToggleButton() const { return _sfxToggleButton.get(); }
    ToggleButton* bgmToggleButton() const { return _bgmToggleButton.get(); }
    engine::Button* mapButton() const { return _mapButton.get(); }
    engine::Button* closeButton() const { return _closeButton.get(); }
    engine::Button* backgroundDetector() const { return _backgroundDetector.get(); }
    bool isWaiting() const { return _isWaiting; }

    /// The two toggles from the save, without events.
    void SetIndicatedWithSaveData();
    void OnClickedPlayingSFX(bool value);
    void OnClickedPlayingBGM(bool value);
    void OnClickedCloseButton() { _isWaiting = false; }
    void OnClickedMapButton();

    engine::Routine Process() override;
    void OnBeganToHide() override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<ToggleButton> _sfxToggleButton;
    engine::Ref<ToggleButton> _bgmToggleButton;
    engine::Ref<engine::Button> _mapButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundDetector;
    bool _isWaiting = false;
};

}  // namespace morvella
