/*
 * Toggles a developer dialog and keeps its active state, its pages and the map camera's control in
 * step. Start closes the dialog, then either hides the buttons or binds them, depending on the
 * debug setting. A trigger click flips the dialog first, and Open or Close follows from the
 * resulting state.
 */
#include "devtools/MapSceneDebugMenuController.h"

#include "core/save/SaveDataStream.h"
#include "core/settings/UserDebugSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {
namespace {

const engine::Logger kLog{"devtools"};

// Accepts null, so a button left unset in the scene is skipped.
void Deactivate(engine::Component* part) {
    if (part) part->sceneObject()->SetActive(false);
}

}  // namespace

MV_REGISTER_COMPONENT(MapSceneDebugMenuController);
MV_REGISTER_METHOD(MapSceneDebugMenuController, HandleTriggerClick);
MV_REGISTER_METHOD(MapSceneDebugMenuController, HandleReloadClick);

void MapSceneDebugMenuController::Reflect(engine::Reflector& r) {
    // Without this call, whatever the base class reflects would be left out.
    DebugMenuControllerBase::Reflect(r);
    r("triggerBtn", _triggerBtn)("reloadBtn", _reloadBtn)("dialogRoot", _dialogRoot)(
        "cameraController", _cameraController)("components", _components);
}

void MapSceneDebugMenuController::set_components(std::vector<DebugMenuComponentBase*> pages) {
    _components.clear();
    for (DebugMenuComponentBase* page : pages) _components.emplace_back(page);
}

void MapSceneDebugMenuController::Start() {
    // Done before the setting is checked, so the dialog starts closed in both cases, even if the
    // scene has it active.
    if (engine::SceneObject* root = _dialogRoot.get()) root->SetActive(false);
    if (!UserDebugSettings::IsDebugMenuEnabled()) {
        // Players never reach the menu: nothing shows and nothing is bound.
        Deactivate(_triggerBtn.get());
        Deactivate(_reloadBtn.get());
        return;
    }
    DebugMenuListeners::OnClick(_triggerBtn.get(), this, &MapSceneDebugMenuController::HandleTriggerClick);
    DebugMenuListeners::OnClick(_reloadBtn.get(), this, &MapSceneDebugMenuController::HandleReloadClick);
}

void MapSceneDebugMenuController::HandleTriggerClick() {
    engine::SceneObject* root = _dialogRoot.get();
    if (!root) return;
    // The object's own active flag is the record of open or closed, so the test below reads the
    // state after the flip: a hidden dialog becomes active and Open runs.
    root->SetActive(!root->activeSelf());
    if (root->activeSelf())
        Open();
    else
        Close();
}

// Does not activate the dialog object; HandleTriggerClick does that beforehand. A direct call only
// shows the pages and freezes the camera.
void MapSceneDebugMenuController::Open() {
    ShowComponents();
    if (BaseMapCameraController* camera = CameraController()) camera->SetControllable(false);
}

void MapSceneDebugMenuController::Close() {
    HideComponents();
    if (BaseMapCameraController* camera = CameraController()) camera->SetControllable(true);
}

void MapSceneDebugMenuController::ShowComponents() {
    for (const auto& page : _components)
        if (DebugMenuComponentBase* p = page.get()) p->Show(this);
}

void MapSceneDebugMenuController::HideComponents() {
    for (const auto& page : _components)
        if (DebugMenuComponentBase* p = page.get()) p->Hide();
}

void MapSceneDebugMenuController::HandleReloadClick() {
    // Saved before the transition is requested. With no loader the save still happens and a
    // warning is logged.
    SaveDataStream::SaveCachedData();
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance())
        loader->TransitScene("Map");
    else
        kLog.Warning("Debug menu: no scene-change service to reload the map with");
}

// Looked up at each call, so an instance that appears after Start is still found. The result may
// be null, which Open and Close check.
BaseMapCameraController* MapSceneDebugMenuController::CameraController() const {
    if (BaseMapCameraController* own = _cameraController.get()) return own;
    return BaseMapCameraController::instance();
}

}  // namespace morvella
