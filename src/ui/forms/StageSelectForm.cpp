/*
 * Runs a self-contained stage card, from finding the selected waypoint to starting its stage.
 * `CheckIfShowable` fetches the waypoint that the later steps rely on, `OnBeganToShow` fills the
 * labels and sets the opening counts, and `Process` plays the notices with the canvas group
 * locked, then waits for a close. The stage's record in the cached save ties these together: the
 * opening counts and the notices must both start from what was already presented, or the stars and
 * coins would not add up on screen.
 */
#include "ui/forms/StageSelectForm.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {

MV_REGISTER_COMPONENT(ResultNotificationForm);

namespace {

// Returns a pointer into the cached save, so changes made through it are what `SaveCachedData`
// later writes.
StageSaveData* EntryOf(const MapWaypointData& waypoint) {
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().GetStageSaveData(waypoint.id());
}

}  // namespace

void StageSelectForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_uiGroup", _uiGroup)("_stageNameLabel", _stageNameLabel)("_highScoreLabel", _highScoreLabel)(
        "_scoreAchivementLabels", _scoreAchivementLabels)("_playButton", _playButton)(
        "_closeButton", _closeButton)("_scoreUpdateParamName", _scoreUpdateParamName)(
        "_starCountParamName", _starCountParamName)("_applyStarCountParamName", _applyStarCountParamName)(
        "_getStarParamName", _getStarParamName)("_coinCountParamName", _coinCountParamName)(
        "_applyCoinCountParamName", _applyCoinCountParamName)("_getCoinParamName", _getCoinParamName)(
        "_scoreUpdateSE", _scoreUpdateSE)("_getStarSE", _getStarSE)("_getCoinSE", _getCoinSE)(
        "_scoreUpdateNotificationDelay", _scoreUpdateNotificationDelay)("_getNewStarDelay", _getNewStarDelay)(
        "_getNewCoinDelay", _getNewCoinDelay)("_playNewCollectionDirection", _playNewCollectionDirection);
}

void StageSelectForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_playButton.get(), this, &StageSelectForm::OnClickedPlayButton);
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &StageSelectForm::OnClickedCloseButton);
}

bool StageSelectForm::CheckIfShowable() {
    const MVGameSettings* game = MVGameSettings::main();
    // Looked up into a local, so a failed lookup leaves the earlier selection as it was.
    std::shared_ptr<MapWaypointData> waypoint;
    if (!game || !game->TryGetSelectedWaypointData(waypoint)) return false;
    _selected = std::move(waypoint);
    return true;
}

void StageSelectForm::SetGroup(bool interactable) {
    if (engine::CanvasGroup* group = _uiGroup.get()) group->set_interactable(interactable);
}

void StageSelectForm::SetCounts(int stars, int coins) {
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    // The count is written before its trigger, so a transition started by the trigger finds the
    // new value.
    animator->SetInteger(_starCountParamName, stars);
    animator->SetTrigger(_applyStarCountParamName);
    animator->SetInteger(_coinCountParamName, coins);
    animator->SetTrigger(_applyCoinCountParamName);
}

void StageSelectForm::OnBeganToShow() {
    if (!_selected) return;
    StageSaveDataList& stages = SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList();
    // A stage opened for the first time gets its record here, and it is saved at once, so the
    // lookup below has something to find.
    if (!stages.ContainsStageID(_selected->id())) {
        stages.AddStageSaveData(_selected->id());
        SaveDataStream::SaveCachedData();
    }
    const StageSaveData* entry = EntryOf(*_selected);
    // Checkpoints are left out of the numbering and the index counts from 0: index 4 gives the
    // rule "5. {0}". Without settings or a waypoint list the number stays 1.
    int number = 1;
    if (const MVGameSettings* game = MVGameSettings::main(); game && game->waypointDataList())
        number = game->waypointDataList()->GetWaypointIdxIgnoreCheckpoint(_selected->id()) + 1;
    if (TMPLocalizedText* name = _stageNameLabel.get()) {
        name->set_enableFormat(true);
        name->set_formatRule(std::to_string(number) + ". {0}");
        name->SetLocalizationKey(_selected->displayNameKey());
    }
    if (engine::Text* best = _highScoreLabel.get())
        best->set_text(std::to_string(entry ? entry->score() : 0));
    const std::vector<std::int32_t>& thresholds = _selected->scoreAchievements();
    // Stops at the shorter of the two lists: with three labels and two thresholds, the third label
    // keeps the text it had.
    for (size_t i = 0; i < _scoreAchivementLabels.size() && i < thresholds.size(); ++i)
        if (engine::Text* label = _scoreAchivementLabels[i].get())
            label->set_text(std::to_string(thresholds[i]));
    if (!entry) return;
    // With 1 star presented and 3 earned, the card opens at 1 when notices are to follow, which
    // then add the other 2. With notices off it opens at 3 straight away.
    if (_playNewCollectionDirection)
        SetCounts(entry->scoreAchievement().num(), entry->collection().GetCollectionCount(false));
    else
        SetCounts(entry->scoreAchievement().newNum(), entry->collection().Count());
}

void StageSelectForm::Notice(const std::string& sound, const std::string& trigger) {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(sound);
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(trigger);
}

engine::Routine StageSelectForm::ShowNotification() {
    StageSaveData* entry = _selected ? EntryOf(*_selected) : nullptr;
    if (!entry) co_return;
    // These values are read before the record is marked below. Read afterwards, presented and
    // earned would be equal and both loops would have nothing to play.
    const bool newBest = entry->needUpdateScoreNofitication();
    const int starsPresented = entry->scoreAchievement().num();
    const int starsEarned = entry->scoreAchievement().newNum();
    const int coinsPresented = entry->collection().GetCollectionCount(false);
    const int coinsCollected = entry->collection().Count();
    // Marked before the first wait, so another pass over this cached record finds nothing left to
    // present, even if the notices are still playing.
    entry->set_needUpdateScoreNofitication(false);
    entry->scoreAchievement().set_num(starsEarned);
    entry->collection().TurnOffNewFlags();
    if (newBest) {
        Notice(_scoreUpdateSE, _scoreUpdateParamName);
        engine::WaitForSecondsRealtime wait(_scoreUpdateNotificationDelay);
        co_await wait;
    }
    // One notice for each star gained: 1 presented and 3 earned runs for 1 and 2, two notices and,
    // at the default delay, one second in all.
    for (int star = starsPresented; star < starsEarned; ++star) {
        Notice(_getStarSE, _getStarParamName);
        engine::WaitForSecondsRealtime wait(_getNewStarDelay);
        co_await wait;
    }
    for (int coin = coinsPresented; coin < coinsCollected; ++coin) {
        Notice(_getCoinSE, _getCoinParamName);
        engine::WaitForSecondsRealtime wait(_getNewCoinDelay);
        co_await wait;
    }
    // One write after the last wait stores the marks for best, stars and coins together.
    SaveDataStream::SaveCachedData();
}

engine::Routine StageSelectForm::Process() {
    _isShown = true;
    // Locked while the notices run; without this a play click could start the scene change in the
    // middle of them.
    SetGroup(false);
    if (_playNewCollectionDirection) {
        engine::RoutineHandle notices = StartRoutine(ShowNotification());
        co_await notices;
    }
    SetGroup(true);
    while (_isShown) co_await engine::NextFrame{};
}

void StageSelectForm::OnClickedPlayButton() {
    if (!_selected) return;
    SetGroup(false);
    // The progress is set and saved before the scene change is asked for, so the choice is already
    // stored when "Main" begins to load.
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_currentProgressID(_selected->id());
    SaveDataStream::SaveCachedData();
    SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    // A missing loader counts as a refusal. After an accepted change the group stays locked, so a
    // second click cannot ask for another.
    if (!loader || !loader->TransitScene("Main")) SetGroup(true);
}

}  // namespace morvella
