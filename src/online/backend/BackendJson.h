#pragma once
// The JSON forms of the backend's requests and replies (the Client API's field names), read
// strictly: a number must be an integer that fits its 32 bits, a text a text, a flag a flag.
// A reply that breaks this fails as a whole; nothing is guessed.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "online/backend/BackendTypes.h"

namespace morvella::backend {

/// An integer JSON number within the signed 32 bits; false for anything else.
bool TryReadInt32(const nlohmann::json& value, std::int32_t& out);
bool TryReadUInt32(const nlohmann::json& value, std::uint32_t& out);

/// Reads `object[key]` when present: false when it is there but of the wrong kind or out of
/// range (`why` then names the key). A missing key leaves `out` alone and answers true.
bool TryReadOptional(const nlohmann::json& object, const char* key, std::int32_t& out, std::string& why);
bool TryReadOptional(const nlohmann::json& object, const char* key, std::uint32_t& out, std::string& why);
bool TryReadOptional(const nlohmann::json& object, const char* key, std::string& out, std::string& why);
bool TryReadOptional(const nlohmann::json& object, const char* key, bool& out, std::string& why);

/// One leaderboard entry object: a missing text reads as empty, a missing number as 0.
bool TryReadLeaderboardEntry(const nlohmann::json& object, PlayerLeaderboardEntry& out, std::string& why);

nlohmann::ordered_json ToJson(const LoginWithCustomIdRequest& request, const std::string& titleId);
nlohmann::ordered_json ToJson(const UpdateUserTitleDisplayNameRequest& request);
nlohmann::ordered_json ToJson(const UpdatePlayerStatisticsRequest& request);
nlohmann::ordered_json ToJson(const GetPlayerStatisticsRequest& request);
nlohmann::ordered_json ToJson(const GetLeaderboardRequest& request);
nlohmann::ordered_json ToJson(const GetLeaderboardAroundPlayerRequest& request);
nlohmann::ordered_json ToJson(const ExecuteCloudScriptRequest& request);

/// The reply's `data` object into its record; false (with `why`) when it does not fit.
/// LoginResult also hands out the session ticket, which the record does not keep.
bool TryParse(const nlohmann::json& data, LoginResult& out, std::string& sessionTicket, std::string& why);
bool TryParse(const nlohmann::json& data, UpdateUserTitleDisplayNameResult& out, std::string& why);
bool TryParse(const nlohmann::json& data, UpdatePlayerStatisticsResult& out, std::string& why);
bool TryParse(const nlohmann::json& data, GetPlayerStatisticsResult& out, std::string& why);
bool TryParse(const nlohmann::json& data, GetLeaderboardResult& out, std::string& why);
bool TryParse(const nlohmann::json& data, ExecuteCloudScriptResult& out, std::string& why);

}  // namespace morvella::backend
