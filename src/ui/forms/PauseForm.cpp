/*
 * Runs the pause dialog of a stage: two sound toggles, a way back to the map and a way to play on.
 * Toggles change the cached save and the volume straight away, and OnBeganToHide stores the save.
 * Process waits on _isWaiting, which the close, background and map handlers all clear. The map
 * handler also asks for the scene change and removes the registered objects only once that is
 * accepted.
 */
#include "ui/forms/PauseForm.h"

#include "audio/BaseBGMPlayer.h"
#include "audio/MVAudioSettings.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/instances/BaseInstanceDestroyer.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {

MV_REGISTER_COMPONENT(PauseForm);

namespace {

const engine::Logger log{"ui"};

std::shared_ptr<MVAudioSettings> Audio() {
    const MVGameSettings* game = MVGameSettings::main();
    return game ? game->audioSettings<MVAudioSettings>() : nullptr;
}

}  // namespace

void PauseForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_sfxToggleButton", _sfxToggleButton)("_bgmToggleButton", _bgmToggleButton)("_mapButton", _mapButton)(
        "_closeButton", _closeButton)("_backgroundDetector", _backgroundDetector);
}

void PauseForm::Start() {
    BaseAnimationForm::Start();
    if (ToggleButton* sfx = _sfxToggleButton.get())
        sfx->GetClickObservable().Subscribe([this](bool v) { OnClickedPlayingSFX(v); }).AddTo(this);
    if (ToggleButton* bgm = _bgmToggleButton.get())
        bgm->GetClickObservable().Subscribe([this](bool v) { OnClickedPlayingBGM(v); }).AddTo(this);
    MVGlobalExtensions::E_AddClickListener(_mapButton.get(), this, &PauseForm::OnClickedMapButton);
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &PauseForm::OnClickedCloseButton);
    // The background shares the close handler, so a click beside the panel resumes play just as
    // the close button does.
    MVGlobalExtensions::E_AddClickListener(_backgroundDetector.get(), this, &PauseForm::OnClickedCloseButton);
}

void PauseForm::SetIndicatedWithSaveData() {
    const std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (ToggleButton* sfx = _sfxToggleButton.get()) sfx->SetState(save->canPlaySFX());
    if (ToggleButton* bgm = _bgmToggleButton.get()) bgm->SetState(save->canPlayBGM());
}

// The new volume is heard at once, but storing is left to OnBeganToHide, so flipping a toggle
// several times costs one write.
void PauseForm::OnClickedPlayingSFX(bool value) {
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_canPlaySFX(value);
    if (const std::shared_ptr<MVAudioSettings> audio = Audio()) audio->SetSEVol(value ? 1.0f : 0.0f);
}

void PauseForm::OnClickedPlayingBGM(bool value) {
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_canPlayBGM(value);
    if (const std::shared_ptr<MVAudioSettings> audio = Audio()) audio->SetBGMVol(value ? 1.0f : 0.0f);
}

void PauseForm::OnClickedMapButton() {
    // Cleared before the scene change is tried, so the dialog closes even if the change is
    // refused.
    _isWaiting = false;
    if (BaseBGMPlayer* music = BaseBGMPlayer::instance()) music->StopAll();
    SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    // A missing loader counts as a refusal. The request has to come before the objects are
    // destroyed, since a refused change returns to the run that needs them.
    if (!loader || !loader->TransitScene("Map")) {
        // The run goes on: its objects stay.
        log.Warning("The pause dialog cannot go to Map: the scene change was refused");
        return;
    }
    // The predicate accepts every object, so nothing in the registry is kept for the map.
    if (BaseInstanceDestroyer* registry = BaseInstanceDestroyer::Instance())
        registry->DestroyInstances([](engine::SceneObject&) { return true; });
}

engine::Routine PauseForm::Process() {
    _isWaiting = true;
    while (_isWaiting) co_await engine::NextFrame{};
    // Turns input off as soon as the wait ends, so that no further click, such as a second one on
    // the map button, gets through while the dialog hides.
    SetInteractable(false);
}

void PauseForm::OnBeganToHide() {
    SaveDataStream::SaveCachedData();
}

}  // namespace morvella
