/*
 * Runs the title screen up to the change of scene. Start asks for the music and hooks the button
 * to OnClickedStartButton, which sets a flag and launches StartingRoutine; that routine goes
 * through animation, wait, fade and scene change in order. The music player, settings and scene
 * loader are looked up when needed, and a step whose object is absent is skipped.
 */
#include "startup/TitleSceneMaster.h"

#include "audio/BaseBGMPlayer.h"
#include "audio/MVAudioSettings.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {

MV_REGISTER_COMPONENT(TitleSceneMaster);
MV_REGISTER_METHOD(TitleSceneMaster, OnClickedStartButton);

void TitleSceneMaster::Reflect(engine::Reflector& r) {
    r("_nextSceneName", _nextSceneName)("_startButton", _startButton)("_animator", _animator)(
        "_startTriggerName", _startTriggerName)("_startAnimationWait", _startAnimationWait)("_audioKey",
                                                                                            _audioKey);
}

void TitleSceneMaster::Start() {
    BaseBGMPlayer* bgm = BaseBGMPlayer::instance();
    const MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<MVAudioSettings> audio = settings ? settings->audioSettings() : nullptr;
    // StartingRoutine fades with the same _audioKey, so both calls address one channel.
    if (bgm && audio) bgm->PlayBGM(_audioKey, audio->titleBgmKey());
    MVGlobalExtensions::E_AddClickListener(_startButton.get(), this, &TitleSceneMaster::OnClickedStartButton);
}

void TitleSceneMaster::OnClickedStartButton() {
    if (_isAlreadyStarted) return;
    // Set before the routine starts, so a press during its waits cannot start a second one.
    _isAlreadyStarted = true;
    StartRoutine(StartingRoutine());
}

engine::Routine TitleSceneMaster::StartingRoutine() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_startTriggerName);
    co_await engine::WaitForSeconds(_startAnimationWait);
    if (BaseBGMPlayer* bgm = BaseBGMPlayer::instance())
        StartRoutine(bgm->SetVolume(_audioKey, 0, kBGMFadeOutSeconds, true));
    // A change still running (the one that brought the title in) would refuse this one.
    auto changing = [] {
        // Looked up afresh at each check, because the wait spans frames; a loader that is gone
        // counts as not changing and ends the wait.
        SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
        return loader && loader->isTransiting();
    };
    if (changing()) co_await engine::WaitWhile(changing);
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance()) loader->TransitScene(_nextSceneName);
}

}  // namespace morvella
