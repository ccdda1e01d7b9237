/*
 * Turns requests into JSON bodies and reply data into result structs. Each TryParse first demands
 * an object, reads the fields through the TryReadOptional overloads, and writes out only once its
 * checks have passed, so a failed parse leaves the caller's result as it was. A missing key keeps
 * the struct's default, while a present field of the wrong type usually fails the parse. The
 * reason travels up in why, and outer readers put their own context in front of it.
 */
#include "online/backend/BackendJson.h"

#include <limits>

namespace morvella::backend {
namespace {

using nlohmann::json;

// Returning false lets a caller record the reason and leave in a single return statement.
bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// Reads a JSON integer only if it fits T, and leaves out alone otherwise. Fractional numbers,
// texts and null are refused, even a number written as 5.0.
template <class T>
bool TryReadInteger(const json& value, T& out) {
    // The unsigned case must come first: the library's is_number_integer is also true for unsigned
    // values, and a very large one would not survive the read as int64.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        // 3000000000 fits an unsigned 32-bit target but is above 2147483647, so a signed one
        // refuses it instead of wrapping.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(number);
        return true;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        // For an unsigned T the minimum is 0, so -1 is refused here rather than turning into a
        // huge number.
        if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            number > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(number);
        return true;
    }
    return false;
}

template <class T>
bool TryReadOptionalInteger(const json& object, const char* key, T& out, std::string& why, const char* kind) {
    auto at = object.find(key);
    // A missing key is a success that leaves out at the value the caller gave it. A null is
    // present and no integer, so it fails, unlike in the text overload.
    if (at == object.end()) return true;
    if (!TryReadInteger(*at, out)) return Fail(why, std::string("\"") + key + "\" is not " + kind);
    return true;
}

// Appends to out as it goes, so a bad entry can leave earlier ones behind; the caller passes a
// local result that it throws away on failure.
bool TryReadEntries(const json& data, std::vector<PlayerLeaderboardEntry>& out, std::string& why) {
    auto at = data.find("Leaderboard");
    if (at == data.end()) return true;
    if (!at->is_array()) return Fail(why, "\"Leaderboard\" is not a list");
    for (const json& item : *at) {
        PlayerLeaderboardEntry entry;
        if (!TryReadLeaderboardEntry(item, entry, why)) {
            // The inner reason is kept behind the context: a list item that is the number 5 gives
            // "a leaderboard entry: not an object".
            why = "a leaderboard entry: " + why;
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool TryReadInt32(const json& value, std::int32_t& out) {
    return TryReadInteger(value, out);
}

bool TryReadUInt32(const json& value, std::uint32_t& out) {
    return TryReadInteger(value, out);
}

bool TryReadOptional(const json& object, const char* key, std::int32_t& out, std::string& why) {
    return TryReadOptionalInteger(object, key, out, why, "a 32-bit integer");
}

bool TryReadOptional(const json& object, const char* key, std::uint32_t& out, std::string& why) {
    return TryReadOptionalInteger(object, key, out, why, "an unsigned 32-bit integer");
}

bool TryReadOptional(const json& object, const char* key, std::string& out, std::string& why) {
    auto at = object.find(key);
    // For texts a null counts the same as a missing key, so a name that is not set does not fail
    // the whole reply.
    if (at == object.end() || at->is_null()) return true;
    if (!at->is_string()) return Fail(why, std::string("\"") + key + "\" is not a text");
    out = at->get<std::string>();
    return true;
}

bool TryReadOptional(const json& object, const char* key, bool& out, std::string& why) {
    auto at = object.find(key);
    if (at == object.end()) return true;
    if (!at->is_boolean()) return Fail(why, std::string("\"") + key + "\" is not true or false");
    out = at->get<bool>();
    return true;
}

bool TryReadLeaderboardEntry(const json& object, PlayerLeaderboardEntry& out, std::string& why) {
    if (!object.is_object()) return Fail(why, "not an object");
    // Filled locally and moved out at the end, so a failure at a later field does not leave a
    // half-read entry in out.
    PlayerLeaderboardEntry entry;
    if (!TryReadOptional(object, "PlayFabId", entry.PlayFabId, why) ||
        !TryReadOptional(object, "DisplayName", entry.DisplayName, why) ||
        !TryReadOptional(object, "StatValue", entry.StatValue, why) ||
        !TryReadOptional(object, "Position", entry.Position, why))
        return false;
    out = std::move(entry);
    return true;
}

// The title id is not part of the request; the caller supplies it.
nlohmann::ordered_json ToJson(const LoginWithCustomIdRequest& request, const std::string& titleId) {
    return {{"CustomId", request.CustomId}, {"CreateAccount", request.CreateAccount}, {"TitleId", titleId}};
}

nlohmann::ordered_json ToJson(const UpdateUserTitleDisplayNameRequest& request) {
    return {{"DisplayName", request.DisplayName}};
}

nlohmann::ordered_json ToJson(const UpdatePlayerStatisticsRequest& request) {
    // Starting from an explicit array makes an empty update list go out as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StatisticUpdate& update : request.Statistics)
        list.push_back({{"StatisticName", update.StatisticName}, {"Value", update.Value}});
    return {{"Statistics", std::move(list)}};
}

nlohmann::ordered_json ToJson(const GetPlayerStatisticsRequest& request) {
    // An explicit object makes a request without names go out as {}; a default-made value would be
    // null.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // The key is left out when no names are given, instead of sending an empty list.
    if (!request.StatisticNames.empty()) body["StatisticNames"] = request.StatisticNames;
    return body;
}

nlohmann::ordered_json ToJson(const GetLeaderboardRequest& request) {
    return {{"StatisticName", request.StatisticName},
            {"StartPosition", request.StartPosition},
            {"MaxResultsCount", request.MaxResultsCount}};
}

nlohmann::ordered_json ToJson(const GetLeaderboardAroundPlayerRequest& request) {
    nlohmann::ordered_json body = {{"StatisticName", request.StatisticName}};
    // Sent only when the request sets it, so an unset count does not go out as a number or null.
    if (request.MaxResultsCount) body["MaxResultsCount"] = *request.MaxResultsCount;
    return body;
}

nlohmann::ordered_json ToJson(const ExecuteCloudScriptRequest& request) {
    return {{"FunctionName", request.FunctionName},
            {"FunctionParameter", request.FunctionParameter},
            {"GeneratePlayStreamEvent", request.GeneratePlayStreamEvent}};
}

// The ticket comes back apart from the result, so the session's secret does not travel inside the
// LoginResult given to handlers. Both outputs are written together at the end.
bool TryParse(const json& data, LoginResult& out, std::string& sessionTicket, std::string& why) {
    if (!data.is_object()) return Fail(why, "the reply's data is not an object");
    LoginResult result;
    std::string ticket;
    if (!TryReadOptional(data, "PlayFabId", result.PlayFabId, why) ||
        !TryReadOptional(data, "NewlyCreated", result.NewlyCreated, why) ||
        !TryReadOptional(data, "SessionTicket", ticket, why))
        return false;
    // The optional reads accept missing keys, so this test and the next are what make the ticket
    // and the player id required. An absent key, a null and an empty text all end here.
    if (ticket.empty()) return Fail(why, "the login reply holds no session ticket");
    if (result.PlayFabId.empty()) return Fail(why, "the login reply holds no player id");
    out = std::move(result);
    sessionTicket = std::move(ticket);
    return true;
}

bool TryParse(const json& data, UpdateUserTitleDisplayNameResult& out, std::string& why) {
    if (!data.is_object()) return Fail(why, "the reply's data is not an object");
    UpdateUserTitleDisplayNameResult result;
    if (!TryReadOptional(data, "DisplayName", result.DisplayName, why)) return false;
    out = std::move(result);
    return true;
}

bool TryParse(const json& data, UpdatePlayerStatisticsResult& out, std::string& why) {
    if (!data.is_object()) return Fail(why, "the reply's data is not an object");
    // The reply carries nothing that is read; an object of any content counts as success and
    // resets the result.
    out = {};
    return true;
}

bool TryParse(const json& data, GetPlayerStatisticsResult& out, std::string& why) {
    if (!data.is_object()) return Fail(why, "the reply's data is not an object");
    GetPlayerStatisticsResult result;
    auto at = data.find("Statistics");
    // A reply without the key is a valid answer with no statistics; only a value that is present
    // and not a list is an error.
    if (at != data.end()) {
        if (!at->is_array()) return Fail(why, "\"Statistics\" is not a list");
        for (const json& item : *at) {
            StatisticValue value;
            if (!item.is_object()) return Fail(why, "a statistic is not an object");
            if (!TryReadOptional(item, "StatisticName", value.StatisticName, why) ||
                !TryReadOptional(item, "Value", value.Value, why) ||
                !TryReadOptional(item, "Version", value.Version, why)) {
                // Adds the context that the field readers lack, since they name only the key.
                why = "a statistic: " + why;
                return false;
            }
            result.Statistics.push_back(std::move(value));
        }
    }
    out = std::move(result);
    return true;
}

bool TryParse(const json& data, GetLeaderboardResult& out, std::string& why) {
    if (!data.is_object()) return Fail(why, "the reply's data is not an object");
    GetLeaderboardResult result;
    // The version is read before the entries, and the first failure stops the chain, so why
    // describes that one problem.
    if (!TryReadOptional(data, "Version", result.Version, why) ||
        !TryReadEntries(data, result.Leaderboard, why))
        return false;
    out = std::move(result);
    return true;
}

bool TryParse(const json& data, ExecuteCloudScriptResult& out, std::string& why) {
    if (!data.is_object()) return Fail(why, "the reply's data is not an object");
    ExecuteCloudScriptResult result;
    if (!TryReadOptional(data, "FunctionName", result.FunctionName, why)) return false;
    // A function that threw: its error is the call's failure.
    auto error = data.find("Error");
    // Only an object counts as a thrown error; a null here is passed over and the call goes on as
    // a success.
    if (error != data.end() && error->is_object()) {
        std::string name, message;
        // The results of these two reads are ignored on purpose: a name or message of the wrong
        // type stays empty, and Fail then overwrites whatever they put in why. Name "Oops" with
        // message "bad id" gives "the server function failed: Oops: bad id".
        TryReadOptional(*error, "Error", name, why);
        TryReadOptional(*error, "Message", message, why);
        return Fail(why, "the server function failed: " + name + (message.empty() ? "" : ": " + message));
    }
    auto at = data.find("FunctionResult");
    // The value is kept as raw JSON of any type, because its shape depends on the function called;
    // reading it is left to the caller.
    if (at != data.end()) result.FunctionResult = *at;
    out = std::move(result);
    return true;
}

}  // namespace morvella::backend
