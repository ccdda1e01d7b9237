#pragma once
// One leaderboard's online record: for a statistic (`settings`) or for a stage
// (`mapWaypointData`), the player's positions on it, the amount added locally and not yet
// sent (`addValue`) and the rank rise waiting to be told. Lives in the process only.

#include <cstdint>
#include <limits>
#include <memory>

#include "core/stats/StatNotificationSettings.h"
#include "core/stats/StatSettings.h"

namespace morvella {

class MapWaypointData;

class NotificationStatData {
public:
    enum class NotificationType : std::int32_t {
        None = 0,
        Update = 1,
        updateAtFirstTime = 2,
        UpdateTier = 3
    };

    /// A position not known yet.
    static constexpr std::int32_t UnknownPosition = std::numeric_limits<std::int32_t>::max();

    NotificationStatData(std::shared_ptr<StatSettings> settings, bool isEntry, std::int32_t iteration)
        : settings(std::move(settings)), iteration(iteration), isEntry(isEntry) {}
    NotificationStatData(std::shared_ptr<MapWaypointData> waypoint, bool isEntry, std::int32_t iteration)
        : mapWaypointData(std::move(waypoint)), iteration(iteration), isEntry(isEntry) {}

    /// position, prevPosition and bestPosition all become `position`.
    void SetPosition(std::int32_t position);
    /// A new leaderboard version (a reset): takes it and restarts the three positions there.
    void UpdateIteration(std::int32_t iteration, std::int32_t position);
    /// The announcement rule, with the tier table of the record's kind from the game's
    /// settings (the built-in one without them).
    void UpdateCurrentPosition(std::int32_t position);
    /// A rise is announced only when the step's bound is better than the best one's; the
    /// previous position and the position move in every case.
    void UpdateCurrentPosition(std::int32_t position, const StatNotificationSettings::Table& table);

    std::shared_ptr<StatSettings> settings;
    std::shared_ptr<MapWaypointData> mapWaypointData;
    std::int32_t iteration = 0;
    bool isEntry = false;
    std::int32_t position = UnknownPosition;
    std::int32_t prevPosition = UnknownPosition;
    std::int32_t bestPosition = UnknownPosition;
    std::int32_t addValue = 0;
    NotificationType notificationType = NotificationType::None;
    bool needConfirm = false;
};

}  // namespace morvella
