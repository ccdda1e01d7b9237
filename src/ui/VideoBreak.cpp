/*
 * Runs a video break from preparation to restoring the game. Until the header is hidden nothing in
 * the game has been changed, so each early exit before that point needs no cleanup. From there on
 * the steps mirror each other: what is put aside or switched off before the timeline plays is
 * given back after it.
 */
#include "ui/VideoBreak.h"

#include "audio/MVAudioSettings.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "stage/GameMain.h"
#include "ui/GlobalAdsManager.h"
#include "ui/MainSceneUI.h"

namespace morvella {
namespace {

const engine::Logger log{"ui"};

// Does nothing without game or audio settings.
void SetVolumes(float se, float bgm) {
    const MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<MVAudioSettings> audio = settings ? settings->audioSettings() : nullptr;
    if (!audio) return;
    audio->SetSEVol(se);
    audio->SetBGMVol(bgm);
}

BaseMenu* Header() {
    MainSceneUI* ui = MainSceneUI::instance();
    return ui ? ui->headerMenu() : nullptr;
}

}  // namespace

// Without a GameMain there is no stage to end, so the answer is false.
bool VideoBreak::IsStageEnding() {
    const GameMain* main = GameMain::instance();
    if (!main) return false;
    const GameMain::StateIs state = main->currentStateIs();
    return state == GameMain::StateIs::AlmostGround || state == GameMain::StateIs::IntoTheMouth;
}

engine::Routine VideoBreak::Run(Saved& saved) {
    GlobalAdsManager* manager = GlobalAdsManager::instance();
    // Held as a Ref because the timeline may be destroyed during the waits below; it is tested
    // again after them.
    const engine::Ref<BaseVideoTimeline> timeline(manager ? manager->videoTimeline() : nullptr);
    if (!timeline) co_return;

    const engine::RoutineHandle preparing = timeline->StartRoutine(timeline->PrepareRoutine());
    float waited = 0;
    while (preparing.IsRunning()) {
        // Measured in unscaled time, so the game's time scale does not stretch the limit.
        if (waited >= PrepareTimeoutSeconds) {
            log.Warning("Video break: still preparing after {} s; no break this time", PrepareTimeoutSeconds);
            if (timeline) timeline->StopRoutine(preparing);
            co_return;
        }
        co_await engine::NextFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
    // A pause and a break never overlap: the break waits for the pause to end.
    while (GameMain::instance() && GameMain::instance()->isPaused()) co_await engine::NextFrame();
    if (!timeline) co_return;
    // Preparing and a pause both take time, so the trigger's own check of the stage may be out of
    // date by now.
    if (IsStageEnding()) {
        log.Info("Video break: the stage reached its slow motion meanwhile; no break");
        co_return;
    }

    if (BaseMenu* header = Header()) {
        header->HideImmediate();
        header->TurnUIElementOff();
    }
    // Both values have to be read before the lines below overwrite them.
    saved.canControlPlayer = MVRuntimeData::CanControlPlayer();
    saved.timeScale = engine::Time::timeScale();
    SetVolumes(0, 0);
    MVRuntimeData::set_CanControlPlayer(false);
    engine::Time::set_timeScale(GameMain::PausedTimeScale);

    engine::RoutineHandle playing = timeline->StartRoutine(timeline->PlayRoutine({}));
    // Returns when the timeline finishes or gives up; either way the restoring below runs.
    co_await playing;

    MVRuntimeData::set_CanControlPlayer(saved.canControlPlayer);
    engine::Time::set_timeScale(saved.timeScale);
    const std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // The volumes come from the player's options, not from the values before the break: effects on
    // and music off gives 1 and 0.
    SetVolumes(data->canPlaySFX() ? 1.0f : 0.0f, data->canPlayBGM() ? 1.0f : 0.0f);
    // Looked up again, since the header found before the break may no longer exist.
    if (BaseMenu* header = Header()) {
        header->ShowImmediate();
        header->TurnUIElementOn();
    }
}

}  // namespace morvella
