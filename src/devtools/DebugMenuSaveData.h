#pragma once
// The save-data page: the cached record shown as indented JSON (the login id masked), and a
// delete that writes a default record, reads it back as the cached one, logs out, resets the
// rank-record store to its state at wake (so the old account's amounts never reach a new
// one), blocks the dialog and restarts at "StartUp".

#include "devtools/DebugMenuComponentBase.h"
#include "ui/TMPTextAreaSizeFitter.h"

namespace morvella {

class DebugMenuSaveData : public DebugMenuComponentBase {
public:
    void Show(DebugMenuControllerBase* controller) override;

    void OnClickShow();
    void OnClickDeleteAndReboot();

    void set_parts(engine::Button* show, engine::Button* deleteAndReboot, TMPTextAreaSizeFitter* fitter) {
        _showButton = show, _deleteAndRebootButton = deleteAndReboot, _fitter = fitter;
    }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Button> _showButton;
    engine::Ref<engine::Button> _deleteAndRebootButton;
    engine::Ref<TMPTextAreaSizeFitter> _fitter;
};

}  // namespace morvella
