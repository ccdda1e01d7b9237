#pragma once
// The online backend's wrapper as start-up sees it: the network check (busy indicator, one
// probe, and a retry question until the network answers or the player gives up) and the
// player's statistics. The base does nothing and never calls back, so a caller keeps its
// "no answer"; the global scene places the real wrapper.

#include <functional>
#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"

namespace morvella {

class BasePlayFabHelper : public Global::Singleton<BasePlayFabHelper> {
public:
    /// One statistic of the player as the backend keeps it.
    struct StatisticValue {
        std::string statisticName;
        int value = 0;
        int version = 0;
    };
    struct GetPlayerStatisticsResult {
        std::vector<StatisticValue> statistics;
    };
    struct PlayFabError {
        /// The backend's whole error report, for the log.
        std::string report;
    };
    using NetworkCallback = std::function<void(bool connected)>;
    using StatisticsCallback =
        std::function<void(bool success, const GetPlayerStatisticsResult& result, const PlayFabError& error)>;

    /// Calls `callback(true)` once the network answered, `callback(false)` when the player
    /// declined to retry. Run it on the caller's component.
    virtual engine::Routine ProcessCheckNetworkConnection(const NetworkCallback& callback);
    /// Asks for the player's statistics of these names and calls back once with the reply.
    virtual engine::Routine GetPlayerStatisics(const std::vector<std::string>& statNames,
                                               const StatisticsCallback& resultCallback);
};

}  // namespace morvella
