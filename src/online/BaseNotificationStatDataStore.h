#pragma once
// The online statistics store as start-up and the stage's end see it: the set-up that fetches
// the player's positions once per run, and the per-statistic records whose amounts the
// interlude sends. The base is always set up (its set-up ends at once), never starts one on
// its own and holds no record; the global scene places the real store.

#include <functional>
#include <memory>

#include "core/singletons/Singleton.h"
#include "core/stats/StatType.h"
#include "engine/routines/Routine.h"
#include "online/NotificationStatData.h"

namespace morvella {

class MapWaypointData;

class BaseNotificationStatDataStore : public Global::Singleton<BaseNotificationStatDataStore> {
public:
    /// Ends at once when the store is already set up. Run it on the caller's component.
    virtual engine::Routine InitializeStats();
    /// A set-up the store started itself and that still runs; none in the base.
    virtual engine::RoutineHandle runningSelfInitializationCoroutine() const { return {}; }
    /// The first per-statistic record of `statType`, or null.
    virtual NotificationStatData* GetStatData(StatType /*statType*/) { return nullptr; }

    // What the map's cards and menu ask; the base holds nothing and waits for nothing.
    virtual bool isInitialized() const { return true; }
    virtual bool IsAnyStatsNeedConfirm() const { return false; }
    virtual void SetCurrentStageStat(std::shared_ptr<MapWaypointData> /*waypoint*/) {}
    virtual void StartInitializeStageStat(const std::shared_ptr<MapWaypointData>& /*waypoint*/) {}
    /// A scene change's mid-step that waits for the stage record; none in the base.
    virtual std::function<engine::Routine()> GetWaitInitializeStageStat() { return {}; }
    virtual NotificationStatData* GetStageStatData(const std::shared_ptr<MapWaypointData>& /*waypoint*/) {
        return nullptr;
    }
};

}  // namespace morvella
