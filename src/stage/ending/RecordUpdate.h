#pragma once
// What a finished run leaves behind: the local play statistics, the amounts waiting to be sent
// online and the stage's save record (play count, best score, stars, coins, the unlock of the
// next waypoint). Plain functions over the cached save record; only `UpdateSavedata` saves.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/stats/StatType.h"
#include "stage/scoring/BaseScoreStore.h"

namespace morvella {

class BaseNotificationStatDataStore;
class CollectionItemStore;
class MapWaypointData;
class PlayerSaveData;
class StageSaveData;

namespace ending {

/// The run's amount per statistic, in the order each first occurred: the sum of the points
/// for CalorieIntake, the number of occurrences for the others; None and TotalEarnings are
/// left out (the total goes to TotalEarnings apart).
std::vector<std::pair<StatType, int>> StatisticAmounts(const BaseScoreStore& store);

/// The play count always goes up; with a stage selected every existing counter gets its
/// amount and TotalEarnings the run's total. Saves nothing.
void UpdateLocalStatistics(const BaseScoreStore* store, bool waypointSelected);

/// With online services on and a stage selected, the same amounts go to the online records'
/// waiting amounts (statistics without a record are skipped).
void PrepareOnlineStatistics(const BaseScoreStore* store, bool waypointSelected,
                             BaseNotificationStatDataStore* online);

/// The waypoint's stage record; one is added (and saved) when there is none, as the stage
/// card does when it opens.
StageSaveData& EnsureStageRecord(PlayerSaveData& data, std::string_view id);

/// The stage record after a run of `total`: play count, best score (never lowered), the
/// video-break count-down with enabled settings, the run's coins (the store empties as it is
/// read), stars earned and not yet presented, the unlock flag on the furthest stage reached;
/// then "Stage Clear" and one save. Nothing without a waypoint.
void UpdateSavedata(int total, const MapWaypointData* selected, CollectionItemStore* coins);

/// Each distinct score kind with its occurrences, in first-occurrence order.
std::vector<std::pair<std::shared_ptr<const ScoreData>, int>> CountScoreColumns(
    const std::vector<std::shared_ptr<const ScoreData>>& list);

}  // namespace ending
}  // namespace morvella
