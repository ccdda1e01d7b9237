/*
 * Awaits up to three steps in turn, each depending on the one before, and reports through `ready`,
 * which stays false on every early exit.
 */
#include "ui/RankingConnection.h"

#include "online/BaseNotificationStatDataStore.h"
#include "online/BasePlayFabHelper.h"

namespace morvella {

engine::Routine PrepareRankingConnection(engine::Component& owner, bool& ready) {
    ready = false;
    BasePlayFabHelper* helper = BasePlayFabHelper::instance();
    bool connected = false;
    if (helper) {
        // The callback writes to a local of this routine, which stays alive across the await
        // below.
        const BasePlayFabHelper::NetworkCallback answer = [&connected](bool c) { connected = c; };
        engine::RoutineHandle check = owner.StartRoutine(helper->ProcessCheckNetworkConnection(answer));
        co_await check;
    }
    // The helper singleton is fetched again after each wait, since it may have gone meanwhile.
    if (!connected || !(helper = BasePlayFabHelper::instance())) co_return;
    if (!helper->IsAccountLoggedIn()) {
        engine::RoutineHandle connecting = owner.StartRoutine(helper->ProcessAccountConnection(false));
        co_await connecting;
        if (!(helper = BasePlayFabHelper::instance()) || !helper->IsAccountLoggedIn()) co_return;
    }
    // A missing or already filled store needs no wait and counts as ready.
    if (BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance();
        store && !store->isInitialized()) {
        engine::RoutineHandle initializing = owner.StartRoutine(store->InitializeStats());
        co_await initializing;
    }
    ready = true;
}

}  // namespace morvella
