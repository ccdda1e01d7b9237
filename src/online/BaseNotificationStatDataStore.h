#pragma once
// The online statistics store as start-up sees it: the set-up that fetches the player's
// positions once per run. The base is always set up (its set-up ends at once) and never
// starts one on its own; the global scene places the real store.

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"

namespace morvella {

class BaseNotificationStatDataStore : public Global::Singleton<BaseNotificationStatDataStore> {
public:
    /// Ends at once when the store is already set up. Run it on the caller's component.
    virtual engine::Routine InitializeStats();
    /// A set-up the store started itself and that still runs; none in the base.
    virtual engine::RoutineHandle runningSelfInitializationCoroutine() const { return {}; }
};

}  // namespace morvella
