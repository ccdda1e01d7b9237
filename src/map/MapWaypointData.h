#pragma once
// One waypoint of the route: a stage or a checkpoint, with its pin template, the route
// threshold where the drawn route reaches it, the stage's level and leaderboard, its star
// thresholds, the coins a checkpoint needs and the chapter it opens. Read-only at run time.
//
//   {"type": "MapWaypointData", "_id": "S01", "_displayNameKey": "MAP_STAGE_LANDSEND",
//    "_waypointType": 0, "_pathPosition": 0.05, "_statSettings": "settings/online/stages/Stage_001"}

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization/LocalizationKey.h"
#include "core/save/WaypointProgress.h"
#include "core/settings/MVSettingsAsset.h"
#include "core/stats/StageStatSettings.h"
#include "engine/scene/Template.h"
#include "map/WaypointType.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace morvella {

class LevelSettings;

class MapWaypointData : public MVSettingsAsset {
public:
    bool enabled() const { return _enabled; }
    const std::string& id() const { return _id; }
    LocalizationKey displayNameKey() const { return _displayNameKey; }
    WaypointType waypointType() const { return _waypointType; }
    /// The pin template; its own position is the waypoint's place on the map.
    const std::shared_ptr<engine::Template>& mainWaypoint() const { return _mainWaypoint; }
    const std::vector<std::shared_ptr<engine::Template>>& subWaypoints() const { return _subWaypoints; }
    float pathPosition() const { return _pathPosition; }
    /// The stage's level (held by path, read as the type asked for).
    template <class T = LevelSettings>
    std::shared_ptr<T> levelSettings() const {
        return _levelSettings.Get<T>();
    }
    const engine::AssetRef& levelSettingsRef() const { return _levelSettings; }
    const std::shared_ptr<StageStatSettings>& statSettings() const { return _statSettings; }
    /// Ascending score thresholds of the three stars.
    const std::vector<std::int32_t>& scoreAchievements() const { return _scoreAchievements; }
    /// Coins a checkpoint needs, against those collected over all stages.
    std::int32_t numOfRequiredStar() const { return _numOfRequiredStar; }
    bool updateChapterIdx() const { return _updateChapterIdx; }
    bool showChapter() const { return _showChapter; }
    std::int32_t chapterIdx() const { return _chapterIdx; }
    LocalizationKey checkpointTextKey() const { return _checkpointTextKey; }
    bool wiillNeverShowChapterAdtrCleared() const { return _willNeverShowChapterAfterCleared; }
    bool goToCreditForFirstTime() const { return _goToCreditForFirstTime; }
    std::int32_t orderInDirectionCameraFocus() const { return _orderInDirectionCameraFocus; }

    /// The filter of every route query: (not `enabled` or the waypoint is enabled) and (not
    /// `notClearedCP` or its id is not among `savedata`'s passed checkpoints, whatever its
    /// kind) and its kind's bit is in `typeMask`. A null record has passed nothing.
    bool IsDesired(bool enabled, const WaypointProgress* savedata, bool notClearedCP,
                   std::uint32_t typeMask) const;
    /// The first index whose threshold is above `score`, or the number of thresholds.
    int GetScoreAchievedIndex(std::int32_t score) const;
    /// The main pin made under `parent`.
    engine::SceneObject* InstantiateMain(engine::Transform* parent) const;
    /// The sub pins made under `parent`, in order; empty when there are none.
    std::vector<engine::SceneObject*> InstantiateSub(engine::Transform* parent) const;

    void Reflect(engine::Reflector& r) override;

private:
    bool _enabled = true;
    std::string _id;
    LocalizationKey _displayNameKey{};
    WaypointType _waypointType = WaypointType::Stage;
    std::shared_ptr<engine::Template> _mainWaypoint;
    std::vector<std::shared_ptr<engine::Template>> _subWaypoints;
    float _pathPosition = 0;
    engine::AssetRef _levelSettings;
    std::shared_ptr<StageStatSettings> _statSettings;
    std::vector<std::int32_t> _scoreAchievements{4000, 5000, 6000};
    std::int32_t _numOfRequiredStar = 0;
    bool _updateChapterIdx = true;
    bool _showChapter = true;
    std::int32_t _chapterIdx = 0;
    LocalizationKey _checkpointTextKey{};
    bool _willNeverShowChapterAfterCleared = false;
    bool _goToCreditForFirstTime = false;
    std::int32_t _orderInDirectionCameraFocus = 0;
};

}  // namespace morvella
