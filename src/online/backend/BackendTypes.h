#pragma once
// The requests and replies of the online backend's client operations, named as the backend's
// Client API names their fields. Every reply and error carries back the caller value given
// with its request.

#include <any>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace morvella::backend {

/// A failed request: the backend's error envelope, or one made by the client for a request
/// that got no usable reply (no connection, time-out, a body that is no envelope).
struct BackendError {
    /// The HTTP status of the reply; 0 when none came.
    int httpCode = 0;
    std::string httpStatus;
    /// The backend's error name and number ("AccountNotFound", 1001), or the client's own.
    std::string error;
    int errorCode = 0;
    std::string errorMessage;
    /// The operation that failed ("LoginWithCustomID").
    std::string operation;
    std::any customData;

    /// One line for the log: operation, error name and number, message. Holds no id or ticket.
    std::string GenerateErrorReport() const;
};

/// Error numbers the client gives to failures without a backend reply.
enum ClientErrorCode : int {
    kConnectionError = 2,
    kTimedOut = 3,
    kBadReply = 4,
    kNotLoggedIn = 1074,  // the backend's "NotAuthenticated"
    kAccountNotFound = 1001,
    kInvalidParams = 1000,
    kUnknownError = 500,
};

struct LoginWithCustomIdRequest {
    std::string CustomId;
    bool CreateAccount = false;
};
struct LoginResult {
    std::string PlayFabId;
    bool NewlyCreated = false;
    std::any customData;
};

struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName;
};
struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
    std::any customData;
};

struct StatisticUpdate {
    std::string StatisticName;
    std::int32_t Value = 0;
};
struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
};
struct UpdatePlayerStatisticsResult {
    std::any customData;
};

struct GetPlayerStatisticsRequest {
    /// Empty: every statistic the player has (the request then names none).
    std::vector<std::string> StatisticNames;
};
struct StatisticValue {
    std::string StatisticName;
    std::int32_t Value = 0;
    std::uint32_t Version = 0;
};
struct GetPlayerStatisticsResult {
    std::vector<StatisticValue> Statistics;
    std::any customData;
};

struct PlayerLeaderboardEntry {
    std::string PlayFabId;
    std::string DisplayName;
    std::int32_t StatValue = 0;
    /// 0-based; 0 is the top.
    std::int32_t Position = 0;
};

struct GetLeaderboardRequest {
    std::string StatisticName;
    std::int32_t StartPosition = 0;
    std::int32_t MaxResultsCount = 0;
};
struct GetLeaderboardAroundPlayerRequest {
    std::string StatisticName;
    /// Unset: the request names no count and the backend's default applies.
    std::optional<std::int32_t> MaxResultsCount;
};
struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    std::int32_t Version = 0;
    std::any customData;
};
using GetLeaderboardAroundPlayerResult = GetLeaderboardResult;

struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    /// An object whose keys are the argument record's field names, in order.
    nlohmann::ordered_json FunctionParameter = nlohmann::ordered_json::object();
    bool GeneratePlayStreamEvent = false;
};
struct ExecuteCloudScriptResult {
    std::string FunctionName;
    /// What the function returned; null when it returned nothing.
    nlohmann::json FunctionResult;
    std::any customData;
};

}  // namespace morvella::backend
