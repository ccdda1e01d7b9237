/*
 * Wires two buttons to work on the one cached save record: the first prints it, the second
 * replaces it and restarts the game. Show connects the handlers, and each click then goes straight
 * to the static save stream, so no record is held here between clicks. The delete handler depends
 * on its order, with the scene change last.
 */
#include "devtools/DebugMenuSaveData.h"

#include <memory>

#include "core/save/SaveDataStream.h"
#include "core/save/SaveDataView.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "online/MVPlayFabHelper.h"
#include "online/NotificationStatDataStore.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {
namespace {

const engine::Logger kLog{"devtools"};

}  // namespace

MV_REGISTER_COMPONENT(DebugMenuSaveData);

void DebugMenuSaveData::Reflect(engine::Reflector& r) {
    DebugMenuComponentBase::Reflect(r);
    r("showButton", _showButton)("deleteAndRebootButton", _deleteAndRebootButton)("fitter", _fitter);
}

void DebugMenuSaveData::Show(DebugMenuControllerBase* controller) {
    // The base keeps it: `con`.
    DebugMenuComponentBase::Show(controller);
    DebugMenuListeners::OnClick(_showButton.get(), this, &DebugMenuSaveData::OnClickShow);
    DebugMenuListeners::OnClick(_deleteAndRebootButton.get(), this,
                                &DebugMenuSaveData::OnClickDeleteAndReboot);
}

void DebugMenuSaveData::OnClickShow() {
    TMPTextAreaSizeFitter* fitter = _fitter.get();
    engine::Text* text = fitter ? fitter->target() : nullptr;
    // Without a fitter, or a target text inside it, the click ends before a save record is
    // fetched.
    if (!text) return;
    // A record's texts are no markup.
    text->set_richText(false);
    text->set_text(SaveDataView::ToIndentedJson(*SaveDataStream::TryGetOrLoadPlayerSaveData()));
    fitter->Fit();
}

void DebugMenuSaveData::OnClickDeleteAndReboot() {
    // The default record is written before the load, so the load cannot bring the old one back.
    SaveDataStream::SavePlayerSaveData(std::make_shared<PlayerSaveData>(), false);
    SaveDataStream::LoadPlayerSaveData();
    MVPlayFabHelper::Logout();
    // The cast gives null when there is no store or it is of another type, and the reset is then
    // skipped.
    if (auto* store = dynamic_cast<NotificationStatDataStore*>(BaseNotificationStatDataStore::instance()))
        store->ResetToWake();
    if (DebugMenuControllerBase* controller = _controller.get()) controller->SetInteractable(false);
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance())
        loader->TransitScene("StartUp");
    else
        kLog.Warning("Debug menu: no scene-change service to restart with");
}

}  // namespace morvella
