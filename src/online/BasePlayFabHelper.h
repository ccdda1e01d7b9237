#pragma once
// The online backend's wrapper as start-up and the leaderboard forms see it: the network
// check (busy indicator, one probe, and a retry question until the network answers or the
// player gives up), the player's statistics, leaderboards and server functions. The base does
// nothing and never calls back, so a caller keeps its "no answer"; the global scene places the
// real wrapper.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"
#include "online/backend/BackendTypes.h"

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
    using LeaderboardEntry = backend::PlayerLeaderboardEntry;
    using NetworkCallback = std::function<void(bool connected)>;
    /// A leaderboard reply's entries in the backend's order; null with `ok` false.
    using EntriesCallback = std::function<void(bool ok, const std::vector<LeaderboardEntry>* entries)>;
    /// A server function's result (null when it returned nothing), or the error report.
    using FunctionCallback =
        std::function<void(bool ok, const nlohmann::json* functionResult, const std::string& errorReport)>;
    using StatisticsCallback =
        std::function<void(bool success, const GetPlayerStatisticsResult& result, const PlayFabError& error)>;

    /// Calls `callback(true)` once the network answered, `callback(false)` when the player
    /// declined to retry. Run it on the caller's component.
    virtual engine::Routine ProcessCheckNetworkConnection(const NetworkCallback& callback);
    /// Asks for the player's statistics of these names and calls back once with the reply.
    virtual engine::Routine GetPlayerStatisics(const std::vector<std::string>& statNames,
                                               const StatisticsCallback& resultCallback);

    /// Logged in to the backend.
    virtual bool IsAccountLoggedIn() const { return false; }
    /// At most `maxResultsCount` entries from `startPosition`.
    virtual engine::Routine RequestLeaderboard(const std::string& statName, std::int32_t startPosition,
                                               std::int32_t maxResultsCount, const EntriesCallback& callback);
    /// At most `maxResultsCount` entries around the player's own.
    virtual engine::Routine RequestLeaderboardAroundPlayer(const std::string& statName,
                                                           std::int32_t maxResultsCount,
                                                           const EntriesCallback& callback);
    virtual engine::Routine RequestServerFunction(const std::string& functionName,
                                                  const nlohmann::ordered_json& argument,
                                                  const FunctionCallback& callback);
    /// A server function's entry object; none when a key has the wrong kind.
    virtual std::optional<LeaderboardEntry> ReadLeaderboardEntry(const nlohmann::json& /*entry*/) const {
        return std::nullopt;
    }
    /// Creates or logs in the account (asking for a name on a first connection); nothing in
    /// the base.
    virtual engine::Routine ProcessAccountConnection(bool checkIfCanCreateAccount);
};

}  // namespace morvella
