/*
 * Counts the run's scores by type and starts a video break when the local settings accept the
 * count together with the saved play time. It competes with StageAdsManager for the run's one
 * break through GlobalAdsManager::TryClaimBreak.
 */
#include "ui/VideoTimelineTrigger.h"

#include "core/helpers/Saturating.h"
#include "core/save/SaveDataStream.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/scoring/ScoreData.h"
#include "ui/GlobalAdsManager.h"

namespace morvella {

MV_REGISTER_COMPONENT(VideoTimelineTrigger);

void VideoTimelineTrigger::Reflect(engine::Reflector& r) {
    r("_localTriggerSettings", _localTriggerSettings);
}

// Uses find, so asking for a type not yet scored gives 0 without adding an entry.
int VideoTimelineTrigger::Count(StatType type) const {
    auto at = _counter.find(type);
    return at == _counter.end() ? 0 : at->second;
}

void VideoTimelineTrigger::Start() {
    BaseScoreStore* store = BaseScoreStore::instance();
    if (!store) return;
    // The callback captures this, so the subscription is tied to the component's lifetime.
    store->GetObservableOnAdd()
        .Subscribe([this](const std::shared_ptr<const ScoreData>& score) { OnAddScore(score); })
        .AddTo(this);
}

void VideoTimelineTrigger::OnAddScore(const std::shared_ptr<const ScoreData>& score) {
    if (!score || !GlobalAdsManager::AreBreaksEnabled()) return;
    // Once a break of this run has begun, by either trigger, scores no longer count.
    if (_isPlayed || GlobalAdsManager::IsBreakClaimed()) return;
    // A type's first score creates its entry at 0 and makes it 1. Counting comes before the checks
    // below, so scores they turn away still count.
    int& count = _counter[score->statType];
    count = SaturatingAdd(count, 1);
    if (_running.IsRunning() || !_localTriggerSettings || VideoBreak::IsStageEnding()) return;
    const std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (!_localTriggerSettings->CheckStatTypeTrigger(data->playTimeForBeforeAds(), score->statType, count))
        return;
    // The claim comes last, so a score that does not trigger a break leaves it free.
    if (!GlobalAdsManager::TryClaimBreak(this)) return;
    _isPlayed = true;
    // Reset and saved before the break runs, so quitting during it does not bring back the old
    // play time.
    data->set_playTimeForBeforeAds(0);
    SaveDataStream::SaveCachedData();
    _running = StartRoutine(VideoBreak::Run(_saved));
}

}  // namespace morvella
