/*
 * Shows one statistic's leaderboard: Process clears the old rows, waits until the fill routine has
 * ended, and then idles frame by frame until the close listener lowers _isShowing.
 */
#include "ui/forms/RankingValueForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "startup/WaitForRoutine.h"

namespace morvella {

void RankingValueForm::Reflect(engine::Reflector& r) {
    BaseRankingForm::Reflect(r);
    r("_closeButton", _closeButton);
}

void RankingValueForm::Start() {
    BaseRankingForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &RankingValueForm::OnClickedCloseButton);
}

engine::Routine RankingValueForm::Process() {
    HideRankingItems();
    // Without settings the name is empty; the null pointer is not followed.
    const std::string statName = _statSettings ? _statSettings->playFabStatName : std::string();
    co_await WaitForRoutine(StartRoutine(ShowTopRankingProcess(statName)));
    _isShowing = true;
    while (_isShowing) co_await engine::NextFrame{};
}

}  // namespace morvella
