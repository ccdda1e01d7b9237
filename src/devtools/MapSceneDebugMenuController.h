#pragma once
// The map's developer menu: a corner trigger opens and closes the dialog, whose pages are
// shown in order as it opens (the map camera then frozen) and hidden in order as it closes
// (the camera then given back); a reload button saves and goes to "Map" again. Unless the
// developer switch is on (UserDebugSettings, --debug-menu) the trigger, reload button and
// dialog stay inactive and nothing is bound.
//
//   {"type": "MapSceneDebugMenuController", "canvasGroup": "DebugMenu/Dialog",
//    "triggerBtn": "DebugMenu/Trigger", "reloadBtn": "DebugMenu/Dialog/Reload",
//    "dialogRoot": "DebugMenu/Dialog", "components": ["DebugMenu/Dialog/Pages/Receipt", ...]}

#include <vector>

#include "devtools/DebugMenuComponentBase.h"
#include "devtools/DebugMenuControllerBase.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "map/BaseMapCameraController.h"

namespace morvella {

class MapSceneDebugMenuController : public DebugMenuControllerBase {
public:
    void HandleTriggerClick();
    void Open();
    void Close();
    void ShowComponents();
    void HideComponents();
    void HandleReloadClick();

    engine::SceneObject* dialogRoot() const { return _dialogRoot.get(); }
    engine::Button* triggerBtn() const { return _triggerBtn.get(); }
    void set_parts(engine::Button* trigger, engine::Button* reload, engine::SceneObject* dialogRoot) {
        _triggerBtn = trigger, _reloadBtn = reload, _dialogRoot = dialogRoot;
    }
    void set_components(std::vector<DebugMenuComponentBase*> pages);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    /// The scene's own controller when set, else the single instance (it lives in "Map").
    BaseMapCameraController* CameraController() const;

    engine::Ref<engine::Button> _triggerBtn;
    engine::Ref<engine::Button> _reloadBtn;
    engine::Ref<engine::SceneObject> _dialogRoot;
    engine::Ref<BaseMapCameraController> _cameraController;
    std::vector<engine::Ref<DebugMenuComponentBase>> _components;
};

}  // namespace morvella
