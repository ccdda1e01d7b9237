/*
 * Gates the map's progress at a checkpoint. CheckIfShowable takes the route's selected waypoint
 * and keeps it, and the texts, the choice of buttons and the passing all work from that kept
 * pointer, so it has to run before OnBeganToShow and Process. The two conditions read the save
 * data anew at each call. Process waits for the answer and, on Yes alone, runs PassCheckpoint to
 * its end.
 */
#include "ui/forms/CheckpointForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "map/MapProgressDirector.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "map/WaypointTypeHelper.h"

namespace morvella {
namespace {

// Null without main settings or without a list in them, so callers test it before use. The raw
// pointer does not share ownership and is fetched again for each use.
MapWaypointDataList* Route() {
    const MVGameSettings* game = MVGameSettings::main();
    return game ? game->waypointDataList().get() : nullptr;
}

}  // namespace

void CheckpointForm::Reflect(engine::Reflector& r) {
    ConditionForm::Reflect(r);
    r("_singleButtonParent", _singleButtonParent)("_twoButtonParent", _twoButtonParent)(
        "_singleButton", _singleButton)("_starNumLabel", _starNumLabel)(
        "_clearTriggerName", _clearTriggerName)("_clearAnimationTime", _clearAnimationTime)(
        "_railedPathDelay", _railedPathDelay)("_railPathDelayForNextCheckpoint",
                                              _railPathDelayForNextCheckpoint);
}

void CheckpointForm::Start() {
    ConditionForm::Start();
    MVGlobalExtensions::E_AddClickListener(_singleButton.get(), this, &CheckpointForm::OnClickedSingleButton);
}

bool CheckpointForm::CheckIfShowable() {
    const MapWaypointDataList* route = Route();
    // Replaced at each call, by null if need be, so a waypoint from an earlier show is not kept by
    // mistake.
    _selected = route ? route->selected() : nullptr;
    return static_cast<bool>(_selected);
}

void CheckpointForm::OnBeganToShow() {
    if (!_selected) return;
    if (engine::Text* label = _starNumLabel.get())
        label->set_text(std::to_string(_selected->numOfRequiredStar()));
    SetContentText();
    SetButton();
}

bool CheckpointForm::IsReached() const {
    const MapWaypointDataList* route = Route();
    if (!route || !_selected) return false;
    const int checkpoint = route->GetWaypointIdx(_selected->id());
    // A checkpoint missing from the route is never reached.
    if (checkpoint < 0) return false;
    // With the checkpoint at index 5, progress at 4 gives false, at 5 or 7 true. A negative index
    // for the progress ID lies below any valid checkpoint and gives false too.
    return route->GetWaypointIdx(SaveDataStream::TryGetOrLoadPlayerSaveData()->highestProgressID()) >=
           checkpoint;
}

bool CheckpointForm::IsStarsEnough() const {
    if (!_selected) return false;
    // A requirement of 30 is met by 30 collected, not by 29.
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().GetAllCollectionCount() >=
           _selected->numOfRequiredStar();
}

void CheckpointForm::SetContentText() {
    TMPLocalizedText* content = labels().localizedContent();
    if (!content || !_selected) return;
    // The text depends on the route alone: a player who has arrived but lacks stars reads the
    // checkpoint's own text above the single button.
    if (IsReached()) {
        content->SetLocalizationKey(_selected->checkpointTextKey());
        return;
    }
    const MVGameSettings* game = MVGameSettings::main();
    if (game && game->mvLocalizationSettings())
        content->SetLocalizationKey(game->mvLocalizationSettings()->checkpoint().contentKey_IsNoeReached());
}

void CheckpointForm::SetButton() {
    // Both conditions must hold for Yes and No to appear; if either fails, only the single button
    // is active, so the card cannot be answered with Yes through its button.
    if (IsReached() && IsStarsEnough())
        ShowButton(false, true);
    else
        ShowButton(true, false);
}

void CheckpointForm::ShowButton(bool single, bool two) {
    if (engine::SceneObject* parent = _singleButtonParent.get()) parent->SetActive(single);
    if (engine::SceneObject* parent = _twoButtonParent.get()) parent->SetActive(two);
}

void CheckpointForm::OnClickedSingleButton() {
    // Skip is neither Yes nor No; Process returns on it without passing the checkpoint.
    set_result(FormResult::Skip);
    set_isWaiting(false);
}

engine::Routine CheckpointForm::Process() {
    set_isWaiting(true);
    while (isWaiting()) co_await engine::NextFrame{};
    // The answer is read only after the wait, as the result still holds the previous show's value
    // until a click.
    if (result() != FormResult::Yes || !_selected) co_return;
    engine::RoutineHandle passing = StartRoutine(PassCheckpoint(_selected));
    co_await passing;
}

engine::Routine CheckpointForm::PassCheckpoint(const std::shared_ptr<MapWaypointData>& checkpointIn) {
    // The parameter refers to the member _selected, which CheckIfShowable may replace while this
    // routine is suspended. The copy keeps the waypoint alive across the waits below, where its id
    // and chapter are still needed.
    const std::shared_ptr<MapWaypointData> checkpoint = checkpointIn;
    const MapWaypointDataList* route = Route();
    if (!route) co_return;
    const std::string& id = checkpoint->id();
    const int currentIdx = route->GetWaypointIdx(id);
    // All three indexes are looked up once, before the save update, so that the update and the
    // later unlock work from the same values.
    const int nextStageIdx =
        route->GetNextWaypointIdx(id, true, true, WaypointTypeHelper::GetMask(WaypointType::Stage));
    const int nextCheckpointIdx =
        route->GetNextWaypointIdx(id, true, true, WaypointTypeHelper::GetCheckpointMask());
    // Called before the first wait, so stopping the routine during the animation cannot skip it.
    MapProgressDirector::UpdateSaveDataWithUnlockProcessForCheckpoint(currentIdx, nextStageIdx,
                                                                      nextCheckpointIdx);

    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_clearTriggerName);
    // The wait lasts for the configured time, 2 by default, whatever the animator does; a clip of
    // another length needs this field changed as well.
    engine::WaitForSecondsRealtime clear(_clearAnimationTime);
    co_await clear;

    if (MapWaypointManager* pins = MapWaypointManager::instance()) {
        engine::RoutineHandle hiding = StartRoutine(pins->HideWaypoints(id));
        co_await hiding;
    }
    // The chapter index is passed on only with both flags set: chapter 3 gives 3, but -1 if either
    // flag is off.
    const int chapterIdx =
        checkpoint->showChapter() && checkpoint->updateChapterIdx() ? checkpoint->chapterIdx() : -1;
    // Looked up after the waits, not before them; without a director only the unlock step is left
    // out.
    if (MapProgressDirector* director = MapProgressDirector::instance()) {
        engine::RoutineHandle unlocking = StartRoutine(
            director->UnlockWaypointForCheckpoint(currentIdx, nextStageIdx, nextCheckpointIdx, chapterIdx,
                                                  _railPathDelayForNextCheckpoint, _railedPathDelay, true));
        co_await unlocking;
    }
}

}  // namespace morvella
