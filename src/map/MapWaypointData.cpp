/*
 * Loads one waypoint's settings and answers from them whether it passes a route filter, which
 * score threshold comes next and which pins to make. The methods that make pins keep no record of
 * them, so the caller has to hold on to what is returned.
 */
#include "map/MapWaypointData.h"

#include "engine/scene/TypeRegistry.h"
#include "map/WaypointTypeHelper.h"

namespace morvella {

MV_REGISTER_ASSET(MapWaypointData);

void MapWaypointData::Reflect(engine::Reflector& r) {
    // The strings are the keys used in the asset data, so changing one cuts off stored values.
    // `_checkpointTextkey` has a small k, unlike its field.
    r("_enabled", _enabled)("_id", _id)("_displayNameKey", _displayNameKey)("_waypointType", _waypointType)(
        "_mainWaypoint", _mainWaypoint)("_subWaypoints", _subWaypoints)("_pathPosition", _pathPosition)(
        "_levelSettings", _levelSettings)("_statSettings", _statSettings)(
        "_scoreAchievements", _scoreAchievements)("_numOfRequiredStar", _numOfRequiredStar)(
        "_updateChapterIdx", _updateChapterIdx)("_showChapter", _showChapter)("_chapterIdx", _chapterIdx)(
        "_checkpointTextkey", _checkpointTextKey)("_willNeverShowChapterAfterCleared",
                                                  _willNeverShowChapterAfterCleared)(
        "_goToCreditForFirstTime", _goToCreditForFirstTime)("_orderInDirectionCameraFocus",
                                                            _orderInDirectionCameraFocus);
}

bool MapWaypointData::IsDesired(bool enabled, const WaypointProgress* savedata, bool notClearedCP,
                                std::uint32_t typeMask) const {
    if (enabled && !_enabled) return false;
    if (notClearedCP && savedata && savedata->IsCheckpointCleared(_id)) return false;
    // A mask of 0 rejects every kind.
    return (typeMask & WaypointTypeHelper::GetMask(_waypointType)) != 0;
}

int MapWaypointData::GetScoreAchievedIndex(std::int32_t score) const {
    // Relies on ascending thresholds. With 4000, 5000, 6000 a score of 3999 gives 0, 5000 gives 2
    // because an equal score counts as reached, and 6000 gives 3.
    for (size_t i = 0; i < _scoreAchievements.size(); ++i)
        if (_scoreAchievements[i] > score) return static_cast<int>(i);
    return static_cast<int>(_scoreAchievements.size());
}

engine::SceneObject* MapWaypointData::InstantiateMain(engine::Transform* parent) const {
    return engine::Instantiate(_mainWaypoint, parent);
}

std::vector<engine::SceneObject*> MapWaypointData::InstantiateSub(engine::Transform* parent) const {
    std::vector<engine::SceneObject*> made;
    made.reserve(_subWaypoints.size());
    // One entry per template, so index i here matches index i of `_subWaypoints`.
    for (const auto& sub : _subWaypoints) made.push_back(engine::Instantiate(sub, parent));
    return made;
}

}  // namespace morvella
