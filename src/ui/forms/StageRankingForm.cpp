/*
 * Shows the leaderboard of one stage and keeps it open until the close button clears `_isShowing`.
 * The caller hands over the waypoint before the show, because `CheckIfShowable` refuses without
 * one. `Process` then loads the board for that waypoint's statistic and enables the button through
 * an animator bool. Hiding drops the waypoint, so the next show needs `SetWaypointData` again.
 */
#include "ui/forms/StageRankingForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "core/save/SaveDataStream.h"
#include "engine/scene/ReflectIO.h"
#include "map/MapWaypointData.h"
#include "startup/WaitForRoutine.h"

namespace morvella {

void StageRankingForm::Reflect(engine::Reflector& r) {
    BaseRankingForm::Reflect(r);
    r("_titleLabel", _titleLabel)("_closeButton", _closeButton)("_boolToSetButton", _boolToSetButton);
}

void StageRankingForm::Start() {
    BaseRankingForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &StageRankingForm::OnClickedCloseButton);
}

void StageRankingForm::SetWaypointData(const std::shared_ptr<MapWaypointData>& data) {
    if (!data) return;
    _waypointData = data;
    if (TMPLocalizedText* title = _titleLabel.get()) title->SetLocalizationKey(data->displayNameKey());
}

bool StageRankingForm::CheckIfShowable() {
    BasePlayFabHelper* helper = Helper();
    // Without the stage's statistic there is no board to ask for.
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices() && _waypointData &&
           _waypointData->statSettings() && helper && helper->IsAccountLoggedIn();
}

void StageRankingForm::OnBeganToShow() {
    HideRankingItems();
    ShowYourRankingItemWhenYouDontEntry(SaveDataStream::TryGetOrLoadPlayerSaveData()->playerName());
}

engine::Routine StageRankingForm::Process() {
    // A local copy, so the name survives a reset of `_waypointData` while the board is loading.
    const std::string statName =
        _waypointData && _waypointData->statSettings() ? _waypointData->statSettings()->playFabStatName : "";
    co_await WaitForRoutine(StartRoutine(ShowAntiCheatRankingProcess(statName, true)));
    if (engine::Animator* animator = _animator.get()) animator->SetBool(_boolToSetButton, true);
    // Raised after the load, so the wait for the close click starts with the board request already
    // finished.
    _isShowing = true;
    while (_isShowing) co_await engine::NextFrame{};
    if (engine::Animator* animator = _animator.get()) animator->SetBool(_boolToSetButton, false);
}

}  // namespace morvella
