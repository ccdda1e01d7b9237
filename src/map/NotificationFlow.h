#pragma once
// The map's entry flow, once per visit, with the player's input held off throughout: the
// direction chosen and laid out, the opening of a run's first visit (farthest zoom, chapter
// banner, pointing hand, the zoom in on where the player stands), the rank-change notices one
// by one (with rank notices and online services both on), the direction's animation, then
// camera, bounds pull, save, menus and pins handed back.
//
//   {"type": "NotificationFlow", "director": "Progression", "playOnStart": true}

#include <cstdint>
#include <memory>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "map/MapProgressDirector.h"

namespace morvella {

class MapWaypointData;
class StatSettings;

class NotificationFlow : public engine::Component {
public:
    engine::Routine Play();
    engine::Routine ReachedAtFirstTimeThisGame();
    engine::Routine NotifyUpdatedPosition();
    /// `type` is a NotificationStatData::NotificationType value.
    engine::Routine ShowStatNotification(const std::shared_ptr<StatSettings>& settings, std::int32_t type,
                                         std::int32_t prevRank, std::int32_t currentRank);
    engine::Routine ShowStatNotification(const std::shared_ptr<MapWaypointData>& mapWaypointData,
                                         std::int32_t type, std::int32_t prevRank, std::int32_t currentRank);
    /// The older stage card for a selected stage with coins or stars not yet presented;
    /// nothing calls it.
    engine::Routine NotifyNewCollection();

    void set_director(MapProgressDirector* director) { _director = director; }
    void set_playOnStart(bool play) { _playOnStart = play; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<MapProgressDirector> _director;
    bool _playOnStart = false;
};

}  // namespace morvella
