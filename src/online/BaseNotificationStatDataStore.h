#pragma once
// The online statistics store as start-up and the stage's end see it: the set-up that fetches
// the player's positions once per run, and the per-statistic records whose amounts the
// interlude sends. The base is always set up (its set-up ends at once), never starts one on
// its own and holds no record; the global scene places the real store.

#include "core/singletons/Singleton.h"
#include "core/stats/StatType.h"
#include "engine/routines/Routine.h"
#include "online/NotificationStatData.h"

namespace morvella {

class BaseNotificationStatDataStore : public Global::Singleton<BaseNotificationStatDataStore> {
public:
    /// Ends at once when the store is already set up. Run it on the caller's component.
    virtual engine::Routine InitializeStats();
    /// A set-up the store started itself and that still runs; none in the base.
    virtual engine::RoutineHandle runningSelfInitializationCoroutine() const { return {}; }
    /// The first per-statistic record of `statType`, or null.
    virtual NotificationStatData* GetStatData(StatType /*statType*/) { return nullptr; }
};

}  // namespace morvella
