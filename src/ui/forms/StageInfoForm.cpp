/*
 * Shows a card for the selected stage and plays the notices for what the player has newly earned
 * there. CheckIfShowable stores the selection that OnBeganToShow fills the card from, so it has to
 * run first. The card opens with the star and coin counts already presented; Process then lets
 * ShowNotification add the new ones, with input blocked until that is done. The save data's stage
 * entry is the shared state: it holds both the presented and the earned counts.
 */
#include "ui/forms/StageInfoForm.h"

#include "audio/BaseSEPlayer.h"
#include "audio/MVAudioSettings.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "map/MapWaypointDataList.h"

namespace morvella {

namespace {

// Takes the settings getter as a member pointer, so it is called only once both the settings and
// the player are known to exist; without either, no sound plays.
void PlaySE(const CommonSoundKey& (MVAudioSettings::*key)() const) {
    const MVGameSettings* game = MVGameSettings::main();
    const std::shared_ptr<MVAudioSettings> audio = game ? game->audioSettings<MVAudioSettings>() : nullptr;
    BaseSEPlayer* player = BaseSEPlayer::instance();
    if (audio && player) player->PlayCommonSE((audio.get()->*key)());
}

}  // namespace

void StageInfoForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_stageNameLabel", _stageNameLabel)("_highScoreLabel", _highScoreLabel)(
        "_scoreAchivementLabels", _scoreAchivementLabels)("_scoreUpdateParamName", _scoreUpdateParamName)(
        "_starCountParamName", _starCountParamName)("_applyStarCountParamName", _applyStarCountParamName)(
        "_getStarParamName", _getStarParamName)("_coinCountParamName", _coinCountParamName)(
        "_applyCoinCountParamName", _applyCoinCountParamName)("_getCoinParamName", _getCoinParamName)(
        "_highScoreNotificationWait", _highScoreNotificationWait)("_getNewStarWait", _getNewStarWait)(
        "_getNewCoinWait", _getNewCoinWait);
}

// The result can be null for a stage without an entry; callers then show zeros or skip the
// notices.
StageSaveData* StageInfoForm::EntryOf(const MapWaypointData& waypoint) {
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().GetStageSaveData(waypoint.id());
}

bool StageInfoForm::CheckIfShowable() {
    const MVGameSettings* game = MVGameSettings::main();
    std::shared_ptr<MapWaypointData> waypoint;
    if (!game || !game->TryGetSelectedWaypointData(waypoint)) return false;
    // Stored only on success; a refusal leaves the earlier selection as it was.
    _selected = std::move(waypoint);
    return true;
}

void StageInfoForm::OnBeganToShow() {
    if (!_selected) return;
    StageSaveDataList& stages = SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList();
    // A stage opened for the first time gets its entry before the labels are filled, and the save
    // is written only in that case.
    if (!stages.ContainsStageID(_selected->id())) {
        stages.AddStageSaveData(_selected->id());
        SaveDataStream::SaveCachedData();
    }
    SetUpStageNameAndHighScore(*_selected);
    SetUpAchivementNow(*_selected);
}

void StageInfoForm::SetUpStageNameAndHighScore(const MapWaypointData& selected) {
    // The shown number starts at 1 and leaves checkpoints out of the count: index 4 becomes "5.
    // {0}", where {0} stands for the localized name. Without a waypoint list it stays 1.
    int number = 1;
    if (const MVGameSettings* game = MVGameSettings::main(); game && game->waypointDataList())
        number = game->waypointDataList()->GetWaypointIdxIgnoreCheckpoint(selected.id()) + 1;
    if (TMPLocalizedText* name = _stageNameLabel.get()) {
        name->set_enableFormat(true);
        name->set_formatRule(std::to_string(number) + ". {0}");
        name->SetLocalizationKey(selected.displayNameKey());
    }
    const StageSaveData* entry = EntryOf(selected);
    if (engine::Text* best = _highScoreLabel.get())
        best->set_text(std::to_string(entry ? entry->score() : 0));
    const std::vector<std::int32_t>& thresholds = selected.scoreAchievements();
    // Stops at the shorter list, so a label without a threshold keeps its present text.
    for (size_t i = 0; i < _scoreAchivementLabels.size() && i < thresholds.size(); ++i)
        if (engine::Text* label = _scoreAchivementLabels[i].get())
            label->set_text(std::to_string(thresholds[i]));
}

// Takes the presented counts, not the earned ones, so that the card opens in its old state and the
// notices can raise it step by step.
void StageInfoForm::SetUpAchivementNow(const MapWaypointData& selected) {
    const StageSaveData* entry = EntryOf(selected);
    SetStarCount(entry ? entry->scoreAchievement().num() : 0);
    SetCoinCount(entry ? entry->collection().GetCollectionCount(false) : 0);
}

void StageInfoForm::SetStarCount(int starCount) {
    if (engine::Animator* animator = _animator.get()) {
        // The number goes in before the trigger, so that a transition started by the trigger finds
        // the new count.
        animator->SetInteger(_starCountParamName, starCount);
        animator->SetTrigger(_applyStarCountParamName);
    }
}

void StageInfoForm::SetCoinCount(int coinCount) {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetInteger(_coinCountParamName, coinCount);
        animator->SetTrigger(_applyCoinCountParamName);
    }
}

void StageInfoForm::Fire(const std::string& trigger) {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(trigger);
}

bool StageInfoForm::CheckIfExistsNotification(const MapWaypointData& selected) {
    const StageSaveData* entry = EntryOf(selected);
    return entry && (entry->scoreAchievement().canApply() || entry->collection().ExitsNewFlag());
}

engine::Routine StageInfoForm::ShowNotification(const std::shared_ptr<MapWaypointData>& selectedIn) {
    // A coroutine keeps a reference parameter only as a reference; this copy holds the waypoint
    // across the waits.
    const std::shared_ptr<MapWaypointData> selected = selectedIn;
    StageSaveData* entry = selected ? EntryOf(*selected) : nullptr;
    if (!entry) co_return;
    // Everything is read before the entry is changed below; read afterwards, presented and earned
    // would be equal and no notice would play.
    const bool newBest = entry->needUpdateScoreNofitication();
    const int starsPresented = entry->scoreAchievement().num();
    const int starsEarned = entry->scoreAchievement().newNum();
    const int coinsPresented = entry->collection().GetCollectionCount(false);
    const int coinsCollected = entry->collection().Count();
    // Everything is presented from here on, even if the card goes before the last notice.
    entry->set_needUpdateScoreNofitication(false);
    entry->scoreAchievement().set_num(starsEarned);
    entry->collection().TurnOffNewFlags();

    if (newBest) {
        PlaySE(&MVAudioSettings::stageInfoForm_NewHighScore);
        Fire(_scoreUpdateParamName);
        // The wait gives this notice its time before the next trigger is fired.
        engine::WaitForSecondsRealtime wait(_highScoreNotificationWait);
        co_await wait;
    }
    // One notice for each star gained: with 1 presented and 3 earned the loop runs for 1 and 2, so
    // twice; with equal counts it does not run.
    for (int star = starsPresented; star < starsEarned; ++star) {
        PlaySE(&MVAudioSettings::stageInfoForm_GetNewStar);
        Fire(_getStarParamName);
        engine::WaitForSecondsRealtime wait(_getNewStarWait);
        co_await wait;
    }
    // Coins follow the same rule once the star notices are over: 0 presented and 2 collected give
    // two notices.
    for (int coin = coinsPresented; coin < coinsCollected; ++coin) {
        PlaySE(&MVAudioSettings::stageInfoForm_GetNewCoin);
        Fire(_getCoinParamName);
        engine::WaitForSecondsRealtime wait(_getNewCoinWait);
        co_await wait;
    }
}

engine::Routine StageInfoForm::Process() {
    // Raised before the notices, so if it is lowered while they play, the loop at the end finds it
    // down and the form closes without another frame.
    _isShown = true;
    // Input stays off while the notices play; it must come back on the path without notices too,
    // so the call that restores it stands outside the branch.
    SetInteractable(false);
    const MVGameSettings* game = MVGameSettings::main();
    std::shared_ptr<MapWaypointData> selected;
    if (game && game->TryGetSelectedWaypointData(selected) && CheckIfExistsNotification(*selected)) {
        engine::RoutineHandle notices = StartRoutine(ShowNotification(selected));
        co_await notices;
    }
    SetInteractable(true);
    while (_isShown) co_await engine::NextFrame{};
}

}  // namespace morvella
