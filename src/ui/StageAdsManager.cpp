/*
 * Polls the head's height each frame and starts the stage's video break while the fall progress
 * lies inside the settings' band. Start decides only whether the object stays; Update asks the
 * game settings for the ads settings anew instead of using _adsSettings. Checks that use nothing
 * up come first, the claim of the run's break comes last, and VideoBreak::Run then does the rest.
 * _saved is a member because that routine keeps a reference to it over many frames.
 */
#include "ui/StageAdsManager.h"

#include "chain/MVWorldObject.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/BaseStartingPosition.h"
#include "stage/levels/LevelSettings.h"
#include "ui/GlobalAdsManager.h"

namespace morvella {
namespace {

const engine::Logger log{"ui"};

}  // namespace

MV_REGISTER_COMPONENT(StageAdsManager);

// With start 100 and bottom 0, a head at 45 gives 1 - 45/100 = 0.55. The result is not clamped:
// above the start it is negative, below the bottom it exceeds 1. The start must differ from the
// bottom, which TryGetProgress checks first.
float StageAdsManager::Progress(float headY, float startY, float bottomY) {
    return 1 - (headY - bottomY) / (startY - bottomY);
}

void StageAdsManager::Start() {
    const MVGameSettings* settings = MVGameSettings::main();
    if (!settings || !settings->TryGetSelectedLevelSettings(_levelSettings) || !_levelSettings) {
        engine::Destroy(sceneObject());
        return;
    }
    // The level's own settings win over the game-wide fallback.
    _adsSettings = _levelSettings->stageAdsSettings();
    if (!_adsSettings) _adsSettings = settings->stageAdsSettingsFallback();
    if (!_adsSettings) engine::Destroy(sceneObject());
}

// Development breaks skip the count altogether. Otherwise a count of 0 or less is due, and a
// positive one can only be overridden by a stage's first play.
bool StageAdsManager::IsDue(const StageAdsSettings& settings) const {
    if (GlobalAdsManager* manager = GlobalAdsManager::instance(); manager && manager->developmentBreaks())
        return true;
    const std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (data->stageAdsCountTillNext() <= 0) return true;
    if (!settings.doForceShowAtFirstTime()) return false;
    std::shared_ptr<MapWaypointData> waypoint;
    if (!MVGameSettings::main()->TryGetSelectedWaypointData(waypoint) || !waypoint) return false;
    const StageSaveData* record = data->stageSaveDataList().GetStageSaveData(waypoint->id());
    // A stage without a save record is not due; the record must exist and show no plays.
    return record && record->playCount() <= 0;
}

bool StageAdsManager::TryGetProgress(float& progress) {
    const MVWorldObject* head = MVRuntimeData::PlayerObject();
    const BaseStartingPosition* start = BaseStartingPosition::instance();
    if (!head || !start || !_levelSettings) return false;
    const float startY = start->GetStartingPosition().y;
    const float bottomY = _levelSettings->bottomPosition();
    if (startY <= bottomY) {
        // Update gets here every frame, so the flag limits the warning to one per component.
        if (!_warnedBadLevel)
            log.Warning("Video break: level '{}' starts at {}, not above its bottom {}; no stage break",
                        _levelSettings->name(), startY, bottomY);
        _warnedBadLevel = true;
        return false;
    }
    progress = Progress(head->transform().position().y, startY, bottomY);
    return true;
}

void StageAdsManager::Update() {
    if (_hasPlayed || _running.IsRunning()) return;
    const MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<StageAdsSettings> ads;
    if (!settings || !settings->TryGetStageAdsSettings(ads)) return;
    if (!IsDue(*ads)) return;
    if (!GlobalAdsManager::AreBreaksEnabled() || !ads->isEnables()) return;
    float progress = 0;
    // Outside the band nothing is used up, so the next frame simply asks again.
    if (!TryGetProgress(progress) || !ads->adsArea().Contains(progress)) return;
    if (VideoBreak::IsStageEnding()) return;
    // Claimed only after all other checks, so a frame that fails one leaves the run's break to the
    // score-driven trigger.
    if (!GlobalAdsManager::TryClaimBreak(this)) {
        _hasPlayed = true;  // the run's break went to the other trigger
        return;
    }

    _hasPlayed = true;
    const std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // Run may still give up while preparing, and the new count stands even then. A range of {10,
    // 20} draws 10 to 19.
    data->set_stageAdsCountTillNext(ads->adsCountRange().random());
    SaveDataStream::SaveCachedData();
    _running = StartRoutine(VideoBreak::Run(_saved));
}

}  // namespace morvella
