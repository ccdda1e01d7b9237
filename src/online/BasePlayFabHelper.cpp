/*
 * Gives each online request a routine that ends without waiting and without touching its callback.
 * A caller must therefore set its own failure result before it waits, since the end of the routine
 * does not mean that an answer came.
 */
#include "online/BasePlayFabHelper.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BasePlayFabHelper);

// The co_return is what makes this body a coroutine; without it the function would return no
// Routine.
engine::Routine BasePlayFabHelper::ProcessCheckNetworkConnection(const NetworkCallback&) {
    co_return;
}

engine::Routine BasePlayFabHelper::GetPlayerStatisics(const std::vector<std::string>&,
                                                      const StatisticsCallback&) {
    co_return;
}

engine::Routine BasePlayFabHelper::RequestLeaderboard(const std::string&, std::int32_t, std::int32_t,
                                                      const EntriesCallback&) {
    co_return;
}

engine::Routine BasePlayFabHelper::RequestLeaderboardAroundPlayer(const std::string&, std::int32_t,
                                                                  const EntriesCallback&) {
    co_return;
}

engine::Routine BasePlayFabHelper::RequestServerFunction(const std::string&, const nlohmann::ordered_json&,
                                                         const FunctionCallback&) {
    co_return;
}

engine::Routine BasePlayFabHelper::ProcessAccountConnection(bool) {
    co_return;
}

}  // namespace morvella
