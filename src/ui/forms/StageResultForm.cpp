/*
 * Adds the two ways out to the stage card: play again and exit. `OnBeganToShow` wires the buttons
 * and fixes the exit's destination in `_interludeProcess`, which the exit click later hands to
 * `MVVolatileData` for the next scene. Both clicks lock the card and go through `ChangeScene`,
 * which unlocks it if the change is refused.
 */
#include "ui/forms/StageResultForm.h"

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "map/MapWaypointData.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {
namespace {
const engine::Logger log{"ui"};
}

void StageResultForm::Reflect(engine::Reflector& r) {
    StageInfoForm::Reflect(r);
    r("_playAgainButton", _playAgainButton)("_exitButon", _exitButon);
}

void StageResultForm::OnBeganToShow() {
    StageInfoForm::OnBeganToShow();
    // Takes off listeners left by an earlier show; otherwise one click would run its handler
    // twice. An id of 0 means nothing is attached.
    OnBeganToHide();
    if (engine::Button* again = _playAgainButton.get())
        _playAgainListener = again->onClick().AddListener([this] { OnClickedPlayAgainButton(); });
    if (engine::Button* exit = _exitButon.get())
        _exitListener = exit->onClick().AddListener([this] { OnClickedExitButton(); });
    _interludeProcess = SelectInterludeProcess();
}

void StageResultForm::OnBeganToHide() {
    if (engine::Button* again = _playAgainButton.get(); again && _playAgainListener)
        again->onClick().RemoveListener(_playAgainListener);
    if (engine::Button* exit = _exitButon.get(); exit && _exitListener)
        exit->onClick().RemoveListener(_exitListener);
    _playAgainListener = _exitListener = 0;
}

InterludeProcess StageResultForm::SelectInterludeProcess() const {
    if (!selected() || !selected()->goToCreditForFirstTime()) return InterludeProcess::MainToMap;
    const StageSaveData* entry = EntryOf(*selected());
    // Compares presented stars with earned ones: 0 and 2 lead to the credits, 1 and 2 to the map.
    // Once the notices have marked the stars as presented, the first case would read 2 and 2 and
    // lose the credits.
    if (entry && entry->scoreAchievement().num() == 0 && entry->scoreAchievement().newNum() > 0)
        return InterludeProcess::MainToCredit;
    return InterludeProcess::MainToMap;
}

void StageResultForm::OnClickedPlayAgainButton() {
    SetInteractable(false);
    StartRoutine(ChangeScene("Main"));
}

void StageResultForm::OnClickedExitButton() {
    SetInteractable(false);
    MVVolatileData::set_interludeProcess(_interludeProcess);
    StartRoutine(ChangeScene("Interlude"));
}

engine::Routine StageResultForm::ChangeScene(const std::string& sceneNameIn) {
    // Both buttons pass a temporary string made from a literal; the copy keeps the name in the
    // routine's own frame.
    const std::string sceneName = sceneNameIn;
    SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    if (!loader || !loader->TransitScene(sceneName)) {
        log.Warning("The result card cannot go to {}: the scene change was refused", sceneName);
        SetInteractable(true);
        co_return;
    }
    co_await engine::NextFrame{};
}

}  // namespace morvella
