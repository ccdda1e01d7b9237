/*
 * Changes the player's progress, using the waypoint route from the game settings and the cached
 * save record. Start fills the drop-downs and adds the handlers; from then on a drop-down index is
 * a position in _idList, so that list must keep the order it was filled in. The handlers that
 * change progress fetch the record anew, edit it and save it, and the unlock buttons then reload
 * the map. Without a route those buttons do nothing, and the chapter controls need the map's
 * subtitle form to be present when Start runs.
 */
#include "devtools/DebugMenuProgress.h"

#include <algorithm>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapSceneScreenUI.h"
#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"
#include "startup/SelectiveSceneLoader.h"
#include "ui/forms/SubtitleForm.h"

namespace morvella {
namespace {

const engine::Logger kLog{"devtools"};

// Position of the first match, or -1 when the id is not in the list: in "a", "b", "c", the id "b"
// gives 1 and "x" gives -1. Start hands the result to the drop-down as it is.
int IndexOf(const std::vector<std::string>& list, const std::string& id) {
    auto found = std::find(list.begin(), list.end(), id);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Null when there is no map screen or the screen has no subtitle, so callers check a single
// pointer.
SubtitleForm* Subtitle() {
    MapSceneScreenUI* screen = MapSceneScreenUI::instance();
    return screen ? screen->subtitle() : nullptr;
}

/// The highest waypoint when it is on the route and not a checkpoint of any kind.
std::shared_ptr<MapWaypointData> HighestStage(const MapWaypointDataList& route, const PlayerSaveData& save) {
    auto highest = route.GetWaypointData(save.highestProgressID());
    // Both callers stop on null before they change the record, so while the highest waypoint is a
    // checkpoint their two unlock buttons have no effect.
    if (!highest || WaypointTypeHelper::IsCheckpoint(highest->waypointType())) return nullptr;
    return highest;
}

}  // namespace

MV_REGISTER_COMPONENT(DebugMenuProgress);

void DebugMenuProgress::Reflect(engine::Reflector& r) {
    DebugMenuComponentBase::Reflect(r);
    r("newestStageIDDropDown", _newestStageIDDropDown)("currentStageIDDropDown", _currentStageIDDropDown)(
        "unlockNextStageButton", _unlockNextStageButton)("unlockAllStageButton", _unlockAllStageButton)(
        "unlockToNextCheckpoint", _unlockToNextCheckpoint)("showChapterButton", _showChapterButton)(
        "chapterIdxDropDown", _chapterIdxDropDown);
}

void DebugMenuProgress::set_parts(const Parts& p) {
    _newestStageIDDropDown = p.newestStageIDDropDown, _currentStageIDDropDown = p.currentStageIDDropDown;
    _unlockNextStageButton = p.unlockNextStageButton, _unlockAllStageButton = p.unlockAllStageButton;
    _unlockToNextCheckpoint = p.unlockToNextCheckpoint, _showChapterButton = p.showChapterButton;
    _chapterIdxDropDown = p.chapterIdxDropDown;
}

// The pointer does not own the list, so the callers use it within one call and do not store it.
const MapWaypointDataList* DebugMenuProgress::Route() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->waypointDataList().get() : nullptr;
}

void DebugMenuProgress::SaveAndReloadMap() {
    // The save comes before the scene change, and it is done even when there is no loader to
    // reload the map.
    SaveDataStream::SaveCachedData();
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance())
        loader->TransitScene("Map");
    else
        kLog.Warning("Debug menu: no scene-change service to reload the map with");
}

void DebugMenuProgress::Start() {
    const MapWaypointDataList* route = Route();
    // Without a route the list is empty: the drop-downs get no options, and the range checks in
    // their handlers turn down every index.
    _idList = route ? route->GetWaypointIdList() : std::vector<std::string>();
    const auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    using L = DebugMenuListeners;
    using Self = DebugMenuProgress;
    // Filled and selected first, so that filling calls no handler.
    if (engine::Dropdown* d = _newestStageIDDropDown.get()) {
        d->ClearOptions();
        d->AddOptions(_idList);
        d->SetValueWithoutNotify(IndexOf(_idList, save->highestProgressID()));
        L::OnChange<int>(d, this, &Self::OnChangedNewestStage);
    }
    if (engine::Dropdown* d = _currentStageIDDropDown.get()) {
        d->ClearOptions();
        d->AddOptions(_idList);
        d->SetValueWithoutNotify(IndexOf(_idList, save->currentProgressID()));
        L::OnChange<int>(d, this, &Self::OnChangedCurrentStage);
    }
    L::OnClick(_unlockNextStageButton.get(), this, &Self::OnClickUnlockNextStage);
    L::OnClick(_unlockAllStageButton.get(), this, &Self::OnClickUnlockAllStage);
    L::OnClick(_unlockToNextCheckpoint.get(), this, &Self::OnClickUnlockToNextCheckpoint);
    L::OnClick(_showChapterButton.get(), this, &Self::OnClickShowChapter);
    engine::Dropdown* chapters = _chapterIdxDropDown.get();
    SubtitleForm* subtitle = Subtitle();
    // If either is missing, _chapterCount stays at -1 and OnClickShowChapter returns early.
    if (chapters && subtitle) {
        _chapterCount = subtitle->GetChapterCount();
        chapters->ClearOptions();
        if (_chapterCount > 0) {
            std::vector<std::string> numbers;
            // Each option's text is its own index, so the drop-down index serves directly as the
            // chapter index: a count of 3 gives "0", "1" and "2".
            for (int i = 0; i < _chapterCount; ++i) numbers.push_back(std::to_string(i));
            chapters->AddOptions(numbers);
            chapters->SetValueWithoutNotify(save->chapterIdx());
            // Copied by hand because the silent selection above calls no handler. Without this the
            // show button would see -1 until the user picked another chapter.
            _selectedChapterIdx = save->chapterIdx();
        }
        L::OnChange<int>(chapters, this, &Self::OnChangedChapter);
    }
}

void DebugMenuProgress::OnChangedNewestStage(int index) {
    // Checked before the cast, as a negative index would turn into a huge size_t.
    if (index < 0 || index >= static_cast<int>(_idList.size())) return;
    auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    save->set_highestProgressID(_idList[static_cast<size_t>(index)]);
    SaveDataStream::SaveCachedData();
}

void DebugMenuProgress::OnChangedCurrentStage(int index) {
    if (index < 0 || index >= static_cast<int>(_idList.size())) return;
    auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    save->set_currentProgressID(_idList[static_cast<size_t>(index)]);
    SaveDataStream::SaveCachedData();
}

void DebugMenuProgress::OnChangedChapter(int index) {
    _selectedChapterIdx = index;
}

void DebugMenuProgress::OnClickUnlockNextStage() {
    const MapWaypointDataList* route = Route();
    if (!route) return;
    auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    auto highest = HighestStage(*route, *save);
    if (!highest) return;
    // Something must be left to unlock: a next stage or, failing that, a next checkpoint. With
    // neither, the record stays as it is and the map is not reloaded.
    const bool nextStage =
        route->GetNextWaypointData(highest->id(), true, true,
                                   WaypointTypeHelper::GetMask(WaypointType::Stage)) != nullptr;
    if (!nextStage && !route->GetNextCheckpointData(highest->id())) return;
    // Only this flag changes here. The highest and current ids stay put, unlike in the other two
    // unlocks.
    save->set_canUnlockNextStage(true);
    SaveAndReloadMap();
}

void DebugMenuProgress::OnClickUnlockAllStage() {
    const MapWaypointDataList* route = Route();
    if (!route) return;
    auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    std::vector<std::shared_ptr<MapWaypointData>> stages;
    route->GetWaypointList(stages, true, false, WaypointTypeHelper::GetMask(WaypointType::Stage));
    for (const auto& stage : stages) save->stageSaveDataList().AddStageSaveData(stage->id());
    std::vector<std::shared_ptr<MapWaypointData>> checkpoints;
    // The two masks are combined so that one query covers both checkpoint kinds. The credit
    // checkpoint is not among them and is looked up separately below.
    route->GetWaypointList(checkpoints, true, false,
                           WaypointTypeHelper::GetMask(WaypointType::Checkpoint) |
                               WaypointTypeHelper::GetMask(WaypointType::AltCheckpoint));
    // The cleared flags are rebuilt from the query, so an older flag whose id it does not return
    // is dropped.
    save->clearedCPList().Clear();
    for (const auto& checkpoint : checkpoints) save->clearedCPList().AddFlag(checkpoint->id());
    // Without a credit checkpoint both progress ids stay where they were, while the stage entries
    // and cleared flags added above are still saved.
    if (auto credit =
            route->GetLast(true, false, WaypointTypeHelper::GetMask(WaypointType::CreditCheckpoint))) {
        save->set_highestProgressID(credit->id());
        save->set_currentProgressID(credit->id());
    }
    save->set_canShowChapter(false);
    SaveAndReloadMap();
}

void DebugMenuProgress::OnClickUnlockToNextCheckpoint() {
    const MapWaypointDataList* route = Route();
    if (!route) return;
    auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    auto highest = HighestStage(*route, *save);
    if (!highest) return;
    auto checkpoint = route->GetNextCheckpointData(highest->id());
    if (!checkpoint) return;
    const int from = route->GetWaypointIdx(highest->id());
    const int to = route->GetWaypointIdx(checkpoint->id());
    // Both ends count and no type filter applies: from index 4 to a checkpoint at 7, the waypoints
    // at 4, 5, 6 and 7 each get an entry. An index that yields no waypoint is skipped.
    for (int i = from; i <= to; ++i)
        if (auto waypoint = route->GetAt(i)) save->stageSaveDataList().AddStageSaveData(waypoint->id());
    save->set_highestProgressID(checkpoint->id());
    save->set_currentProgressID(checkpoint->id());
    // Lowers the flag that OnClickUnlockNextStage raises, so a pending unlock is not carried over
    // to the new position.
    save->set_canUnlockNextStage(false);
    SaveAndReloadMap();
}

void DebugMenuProgress::OnClickShowChapter() {
    SubtitleForm* subtitle = Subtitle();
    // Stops when no chapter is chosen, when Start counted none, or when the subtitle is no longer
    // there.
    if (_selectedChapterIdx < 0 || _chapterCount <= 0 || !subtitle) return;
    subtitle->SetAnimator(_selectedChapterIdx);
    subtitle->ShowOnSelf();
}

}  // namespace morvella
