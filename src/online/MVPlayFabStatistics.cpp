/*
 * Sends values to the backend's statistics and reads back the player's places on the leaderboards.
 * The static routines send requests and poll for the answers once per frame; the Request members
 * and the Process flows run them as child routines and reshape the replies for their callers.
 * GetLeaderboardsAroundPlayer returns its replies in the order of the names, and the two flows
 * over the configured statistics rely on this to match settings, names and places by index. Stages
 * take another path: a server function's JSON goes through TryReadNotificationEntry into a
 * PlayerStatisticsInfo.
 */
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <limits>

#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "map/WaypointTypeHelper.h"
#include "online/MVPlayFabHelper.h"
#include "online/PlayFabRequest.h"
#include "online/backend/BackendJson.h"
#include "startup/WaitForRoutine.h"

namespace morvella {
namespace {

const engine::Logger log{"online"};

using nlohmann::json;
using playfab::HideLoading;
using playfab::MakePending;
using playfab::ShowLoading;

}  // namespace

// --- Statistics and leaderboards ---

std::optional<std::string> MVPlayFabHelper::GetCurrentStageStatisticId(std::string_view id) {
    const MVGameSettings* settings = MVGameSettings::main();
    if (!settings || !settings->waypointDataList()) return std::nullopt;
    const MapWaypointDataList& list = *settings->waypointDataList();
    std::shared_ptr<MapWaypointData> waypoint = list.GetWaypointData(id);
    if (!waypoint || WaypointTypeHelper::IsCheckpoint(waypoint->waypointType())) return std::nullopt;
    // A 0-based place among the stages that count; negative when the waypoint is not one of them.
    const int n = list.GetWaypointIdx(id, true, true, WaypointTypeHelper::GetMask(WaypointType::Stage));
    if (n < 0) return std::nullopt;
    // Index 0 gives "Stage_001" and index 41 gives "Stage_042"; above 999 the number just grows
    // longer. The id follows the list's order, so inserting, moving or disabling a stage shifts
    // the ones after it to other statistics.
    return fmt::format("Stage_{:03}", n + 1);
}

// A malformed entry costs only itself: the reader's reason is logged and no value comes back, so a
// caller going through a list can carry on with the next.
std::optional<MVPlayFabHelper::LeaderboardEntry> MVPlayFabHelper::JsonObjectToPlayerLeaderboardEntry(
    const json& jsonEntry) {
    LeaderboardEntry entry;
    std::string why;
    if (!backend::TryReadLeaderboardEntry(jsonEntry, entry, why)) {
        log.Warning("A leaderboard entry of a server function is left out: {}", why);
        return std::nullopt;
    }
    return entry;
}

// `info` is written only after the checks have all passed, so on false the caller's object is as
// it was.
bool MVPlayFabHelper::TryReadNotificationEntry(const json& result, const std::string& name,
                                               PlayerStatisticsInfo& info) {
    std::string why;
    // Logs the reason and gives back false, so that a failed check can be a single return
    // statement.
    auto malformed = [&](const std::string& what) {
        log.Warning("GetNotificationEntryWithAntiCheat: the reply is malformed: {}", what);
        return false;
    };
    if (!result.is_object()) return malformed("no result object");
    std::int32_t errorCode = 0;
    // The code starts at 0, so a reply without "ErrorCode" goes on as a success; one of the wrong
    // kind is malformed.
    if (!backend::TryReadOptional(result, "ErrorCode", errorCode, why)) return malformed(why);
    if (errorCode != 0) {
        std::string error;
        // The outcome of this read is not checked: the function has failed either way, and an
        // unreadable text only leaves the warning without it.
        backend::TryReadOptional(result, "Error", error, why);
        log.Warning("GetNotificationEntryWithAntiCheat failed: {}", error);
        return false;
    }
    auto myEntry = result.find("MyEntry");
    if (myEntry == result.end()) return false;
    if (!myEntry->is_object()) return malformed("\"MyEntry\" is not an object");
    LeaderboardEntry entry;
    bool hasStatistics = false;
    std::int32_t version = 0, offset = 0;
    if (!backend::TryReadLeaderboardEntry(*myEntry, entry, why)) return malformed("\"MyEntry\": " + why);
    // The reads stop at the first bad field, so `why` holds the reason for that one.
    if (!backend::TryReadOptional(result, "HasStatistics", hasStatistics, why) ||
        !backend::TryReadOptional(result, "Version", version, why) ||
        !backend::TryReadOptional(result, "Offset", offset, why))
        return malformed(why);
    // Widened to 64 bits because the difference of two 32-bit numbers may not fit: 2147483647 with
    // an offset of -2 gives 2147483649, which the range check below refuses instead of wrapping.
    std::int64_t position = entry.Position;
    // An offset of -1 leaves the position as it came; any other is taken off. Position 12 with
    // offset 3 becomes 9, and with offset -1 it stays 12.
    if (offset != -1) position -= offset;
    if (position < std::numeric_limits<std::int32_t>::min() ||
        position > std::numeric_limits<std::int32_t>::max())
        return malformed("\"Position\" - \"Offset\" does not fit 32 bits");
    // Emptied first, so nothing from an earlier use of the object is left over and `settings` is
    // null, as it has to be for a stage.
    info = {};
    info.name = name;
    info.isEntry = hasStatistics;
    info.iteration = version;
    info.position = static_cast<std::int32_t>(position);
    return true;
}

engine::Routine MVPlayFabHelper::UpdateStatistics(const std::vector<StatData>& itemsIn,
                                                  const UpdateStatisticsCallback& callbackIn) {
    const UpdateStatisticsCallback callback = callbackIn;
    // Nothing is sent without a session. The callback gets false with neither reply nor error,
    // which sets this case apart from an error sent by the backend.
    if (!IsLoggedIn()) {
        if (callback) callback(false, nullptr, nullptr);
        co_return;
    }
    backend::UpdatePlayerStatisticsRequest request;
    // Items without a name are dropped. If none is left, the request still goes out, with an empty
    // list.
    for (const StatData& item : itemsIn)
        if (!item.name.empty()) request.Statistics.push_back({item.name, item.value});
    backend::BackendClient::Success<backend::UpdatePlayerStatisticsResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    Client().UpdatePlayerStatistics(request, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (callback)
        callback(pending->ok, pending->reply ? &*pending->reply : nullptr,
                 pending->error ? &*pending->error : nullptr);
    co_await engine::NextFrame();
}

// The static one of two overloads, handing over the backend's own result type. The member overload
// further down converts that result for users of the base class, and the callback's type decides
// which of the two a call means.
engine::Routine MVPlayFabHelper::GetPlayerStatisics(const std::vector<std::string>& statNamesIn,
                                                    const PlayerStatisticsCallback& callbackIn) {
    const std::vector<std::string> statNames = statNamesIn;
    const PlayerStatisticsCallback callback = callbackIn;
    if (!IsLoggedIn()) {
        if (callback) callback(false, nullptr, nullptr);
        co_return;
    }
    backend::BackendClient::Success<PlayerStatisticsResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    Client().GetPlayerStatistics({statNames}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (callback)
        callback(pending->ok, pending->reply ? &*pending->reply : nullptr,
                 pending->error ? &*pending->error : nullptr);
    co_await engine::NextFrame();
}

// Reads a stretch of the whole leaderboard, wherever the player stands. Positions count from 0, so
// a start of 0 with 50 results asks for the first fifty places.
engine::Routine MVPlayFabHelper::GetStatisticsEntries(const std::string& statNameIn,
                                                      std::int32_t startPosition,
                                                      std::int32_t maxResultsCount,
                                                      const LeaderboardCallback& callbackIn) {
    const std::string statName = statNameIn;
    const LeaderboardCallback callback = callbackIn;
    // Leaderboards need a saved account as well as a session; the statistics requests above ask
    // for the session only.
    if (!IsLoggedIn() || !IsCreatedAccount()) {
        if (callback) callback(false, nullptr);
        co_return;
    }
    backend::BackendClient::Success<LeaderboardResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    Client().GetLeaderboard({statName, startPosition, maxResultsCount}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    // The error is dropped.
    if (callback) callback(pending->ok, pending->reply ? &*pending->reply : nullptr);
    co_await engine::NextFrame();
}

engine::Routine MVPlayFabHelper::GetLeaderboardAroundPlayer(const std::string& statNameIn,
                                                            std::int32_t maxResultsCount,
                                                            const LeaderboardCallback& callbackIn) {
    const std::string statName = statNameIn;
    const LeaderboardCallback callback = callbackIn;
    if (!IsLoggedIn() || !IsCreatedAccount()) {
        if (callback) callback(false, nullptr);
        co_return;
    }
    backend::BackendClient::Success<LeaderboardResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    Client().GetLeaderboardAroundPlayer({statName, maxResultsCount}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (callback) callback(pending->ok, pending->reply ? &*pending->reply : nullptr);
    co_await engine::NextFrame();
}

engine::Routine MVPlayFabHelper::RequestLeaderboard(const std::string& statNameIn, std::int32_t startPosition,
                                                    std::int32_t maxResultsCount,
                                                    const EntriesCallback& callbackIn) {
    const std::string statName = statNameIn;
    const EntriesCallback callback = callbackIn;
    const LeaderboardCallback got = [callback](bool ok, const LeaderboardResult* reply) {
        // True is passed on only together with a reply, so a caller that sees true has a list to
        // read, and one that sees false gets null.
        if (callback) callback(ok && reply, ok && reply ? &reply->Leaderboard : nullptr);
    };
    // Waits for the child routine to end, so `callback` has already run when the caller of this
    // routine goes on.
    co_await WaitForRoutine(
        StartRoutine(GetStatisticsEntries(statName, startPosition, maxResultsCount, got)));
}

engine::Routine MVPlayFabHelper::RequestLeaderboardAroundPlayer(const std::string& statNameIn,
                                                                std::int32_t maxResultsCount,
                                                                const EntriesCallback& callbackIn) {
    const std::string statName = statNameIn;
    const EntriesCallback callback = callbackIn;
    const LeaderboardCallback got = [callback](bool ok, const LeaderboardResult* reply) {
        // The list is part of the request routine's reply and is lent for this call; a form that
        // shows it later needs its own copy.
        if (callback) callback(ok && reply, ok && reply ? &reply->Leaderboard : nullptr);
    };
    co_await WaitForRoutine(StartRoutine(GetLeaderboardAroundPlayer(statName, maxResultsCount, got)));
}

engine::Routine MVPlayFabHelper::RequestServerFunction(const std::string& functionNameIn,
                                                       const nlohmann::ordered_json& argumentIn,
                                                       const FunctionCallback& callbackIn) {
    const std::string functionName = functionNameIn;
    const nlohmann::ordered_json argument = argumentIn;
    const FunctionCallback callback = callbackIn;
    // Folds the optional error into a text: empty on success, the backend's report when there is
    // one, and "no reply" when the request failed without an error.
    const ServerFunctionCallback got = [callback](bool ok, const nlohmann::json* result, const Error* error) {
        if (!callback) return;
        callback(ok, result,
                 ok      ? std::string()
                 : error ? error->GenerateErrorReport()
                         : std::string("no reply"));
    };
    co_await WaitForRoutine(StartRoutine(ExecuteServerFunction(functionName, argument, got)));
}

// Sends one request per name without waiting in between, so the whole takes about as long as the
// slowest answer and not the sum of them. False means that nothing was sent; once requests are out
// the result is true, even if they all fail, and each slot has to be checked.
engine::Routine MVPlayFabHelper::GetLeaderboardsAroundPlayer(const std::vector<std::string>& statNamesIn,
                                                             const LeaderboardsCallback& callbackIn) {
    const std::vector<std::string> statNames = statNamesIn;
    const LeaderboardsCallback callback = callbackIn;
    if (!IsLoggedIn() || !IsCreatedAccount()) {
        if (callback) callback(false, {});
        co_return;
    }
    struct State {
        std::vector<int> status;  // 0 pending, 1 answered, -1 failed
        std::vector<std::optional<LeaderboardResult>> replies;
    };
    // Shared with the handlers, which hold their own references, so an answer that comes after
    // this routine has been dropped still writes to live memory.
    auto state = std::make_shared<State>();
    // Both lists get their full size before the first request, so an answer that arrives at once
    // finds its slot. With no names they stay empty, nothing is sent, and the callback gets an
    // empty list.
    state->status.assign(statNames.size(), 0);
    state->replies.resize(statNames.size());
    // Each reply finds its slot by the index it was sent with, whatever order they come in.
    auto slot = [state](const std::any& customData) -> int {
        // The pointer form of `any_cast` gives null for another type instead of throwing. A
        // missing or out-of-range index becomes -1, and the handlers then change nothing.
        const int* index = std::any_cast<int>(&customData);
        return index && *index >= 0 && static_cast<size_t>(*index) < state->status.size() ? *index : -1;
    };
    for (size_t i = 0; i < statNames.size(); ++i) {
        // One entry around the player is the player's own place, which is all the flows below
        // need. The index goes along as exactly an `int`, because `slot` reads back that type and
        // no other.
        Client().GetLeaderboardAroundPlayer(
            {statNames[i], 1},
            [state, slot](const LeaderboardResult& reply) {
                int at = slot(reply.customData);
                if (at < 0) return;
                state->status[at] = 1;
                state->replies[at] = reply;
            },
            [state, slot](const backend::BackendError& error) {
                int at = slot(error.customData);
                if (at < 0) return;
                // Ends the wait for this slot just as 1 does; the empty reply is what tells the
                // caller that it failed.
                state->status[at] = -1;
                state->replies[at].reset();
            },
            std::any(static_cast<int>(i)));
    }
    auto anyPending = [&] {
        // Only a 0 keeps the wait going, so a failed request cannot hold up the others once it has
        // been answered.
        return std::find(state->status.begin(), state->status.end(), 0) != state->status.end();
    };
    while (anyPending()) co_await engine::NextFrame();
    co_await engine::NextFrame();
    // With three names of which the second failed, the status list is 1, -1, 1 and the callback
    // gets true with a filled, an empty and a filled slot.
    if (callback) callback(true, state->replies);
    co_await engine::NextFrame();
}

engine::Routine MVPlayFabHelper::ExecuteServerFunction(const std::string& functionNameIn,
                                                       const nlohmann::ordered_json& argumentIn,
                                                       const ServerFunctionCallback& callbackIn) {
    // The parameters go into the request before the first wait, so they need no separate copies.
    // This routine makes no login check of its own, unlike the other static requests here.
    backend::ExecuteCloudScriptRequest request;
    request.FunctionName = functionNameIn;
    request.FunctionParameter = argumentIn;
    request.GeneratePlayStreamEvent = false;
    const ServerFunctionCallback callback = callbackIn;
    backend::BackendClient::Success<backend::ExecuteCloudScriptResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    Client().ExecuteCloudScript(request, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (callback) {
        // True means that the call was answered. A failure inside the function shows up in its
        // result, for example as the "ErrorCode" that TryReadNotificationEntry looks at.
        if (pending->ok)
            callback(true, &pending->reply->FunctionResult, nullptr);
        else
            callback(false, nullptr, pending->error ? &*pending->error : nullptr);
    }
    co_await engine::NextFrame();
}

engine::Routine MVPlayFabHelper::GetPlayerStatisics(const std::vector<std::string>& statNames,
                                                    const StatisticsCallback& resultCallbackIn) {
    const StatisticsCallback resultCallback = resultCallbackIn;
    const PlayerStatisticsCallback listed = [resultCallback](bool ok, const PlayerStatisticsResult* reply,
                                                             const Error* error) {
        if (!resultCallback) return;
        // This callback takes references and not pointers, so a failure arrives as an empty list.
        // The report is empty too when there was no error object, as without a login.
        GetPlayerStatisticsResult result;
        if (reply)
            for (const backend::StatisticValue& value : reply->Statistics)
                result.statistics.push_back(
                    {value.StatisticName, value.Value, static_cast<int>(value.Version)});
        PlayFabError failure;
        if (error) failure.report = error->GenerateErrorReport();
        resultCallback(ok, result, failure);
    };
    co_await WaitForRoutine(StartRoutine(GetPlayerStatisics(statNames, listed)));
}

// Makes two rounds: first the player's place on each leaderboard, then the player's values, which
// serve only to tell whether there is an entry. If either round is refused or fails as a whole,
// the callback gets false and null; a single missing place does not stop the flow.
engine::Routine MVPlayFabHelper::ProcessGetPlayerStatisticsInfo(
    const StatisticsInfoCallback& resultCallbackIn) {
    const StatisticsInfoCallback resultCallback = resultCallbackIn;
    // The exits all go through here, so the loading display opened below is taken down once,
    // before the caller hears the result.
    auto finish = [&resultCallback](bool ok, const std::vector<PlayerStatisticsInfo>* list) {
        HideLoading();
        if (resultCallback) resultCallback(ok, list);
    };
    const MVGameSettings* settings = MVGameSettings::main();
    std::vector<std::shared_ptr<StatSettings>> all;
    if (settings && settings->statSettingsList()) all = settings->statSettingsList()->GetAll();
    std::vector<std::string> names;
    // Filled in the order of `all`, so `all[i]`, `names[i]` and later `places[i]` belong to the
    // same statistic.
    for (const auto& entry : all) names.push_back(entry->playFabStatName);

    ShowLoading();
    bool placed = false;
    std::vector<std::optional<LeaderboardResult>> places;
    const LeaderboardsCallback onPlaces = [&](bool ok,
                                              const std::vector<std::optional<LeaderboardResult>>& replies) {
        placed = ok;
        places = replies;
    };
    co_await WaitForRoutine(StartRoutine(GetLeaderboardsAroundPlayer(names, onPlaces)));
    // False here comes from a missing session or account. Leaderboards that failed one by one
    // arrive as empty slots and are dealt with in the loop below.
    if (!placed) {
        finish(false, nullptr);
        co_return;
    }
    bool listed = false;
    std::optional<PlayerStatisticsResult> values;
    const PlayerStatisticsCallback onValues = [&](bool ok, const PlayerStatisticsResult* reply,
                                                  const Error*) {
        listed = ok;
        if (reply) values = *reply;
    };
    co_await WaitForRoutine(StartRoutine(GetPlayerStatisics(names, onValues)));
    if (!listed) {
        finish(false, nullptr);
        co_return;
    }
    std::vector<PlayerStatisticsInfo> list;
    for (size_t i = 0; i < names.size(); ++i) {
        PlayerStatisticsInfo info;
        info.name = names[i];
        info.settings = all[i];
        // A slot beyond the end reads as empty. The conditional yields a temporary copy, and
        // binding it to a const reference keeps it alive for the rest of the loop body.
        const std::optional<LeaderboardResult>& place = i < places.size() ? places[i] : std::nullopt;
        if (!place || place->Leaderboard.empty()) {
            // No place to be had: below everyone, and no value.
            log.Warning("No place on the leaderboard {} came back; it counts as no entry", names[i]);
            info.isEntry = false;
            info.iteration = 0;
            info.position = std::numeric_limits<std::int32_t>::max();
        } else {
            // `values` is filled at this point: a request reported as successful brings its reply,
            // and a failed one has ended the flow above.
            const auto& statistics = values->Statistics;
            // A place is not taken as proof of an entry; the statistic must also be among the
            // player's values. A player with a place but no value keeps that position and has
            // `isEntry` false.
            info.isEntry =
                std::any_of(statistics.begin(), statistics.end(),
                            [&](const backend::StatisticValue& v) { return v.StatisticName == names[i]; });
            info.iteration = place->Version;
            // One entry was asked for around the player, so the first is the player's own. The
            // position stays 0-based: 0 is the top.
            info.position = place->Leaderboard.front().Position;
        }
        list.push_back(std::move(info));
    }
    // `list` is a local of this routine, so the pointer is good only during the callback.
    finish(true, &list);
}

engine::Routine MVPlayFabHelper::ProcessUploadValueToStatistics(
    const std::string& statisticIdIn, std::int32_t value, const UpdateStatisticsCallback& resultCallbackIn,
    bool checkNetwork) {
    const std::string statisticId = statisticIdIn;
    const UpdateStatisticsCallback resultCallback = resultCallbackIn;
    // Without a session, or when the network check is given up, the routine ends and
    // `resultCallback` is not called. A caller that must know it is over should wait for the
    // routine, not for the callback.
    if (!IsLoggedIn()) co_return;
    if (checkNetwork) {
        bool reachable = false;
        const NetworkCallback answered = [&reachable](bool ok) { reachable = ok; };
        co_await WaitForRoutine(StartRoutine(ProcessCheckNetworkConnection(answered)));
        if (!reachable) co_return;
    }
    log.Info("Upload statistic to {} with value {}.", statisticId, value);
    backend::BackendClient::Success<backend::UpdatePlayerStatisticsResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    // The braces nest as request, list and item: a single statistic with its value.
    Client().UpdatePlayerStatistics({{{statisticId, value}}}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (resultCallback)
        resultCallback(pending->ok, pending->reply ? &*pending->reply : nullptr,
                       pending->error ? &*pending->error : nullptr);
}

// Asks for places only, with no loading display and no second request for values. A statistic
// without a place is absent from the map, whereas ProcessGetPlayerStatisticsInfo lists it with the
// largest position.
engine::Routine MVPlayFabHelper::ProcessGetStatsIterationAndPosition(
    const IterationAndPositionCallback& resultCallbackIn) {
    const IterationAndPositionCallback resultCallback = resultCallbackIn;
    const MVGameSettings* settings = MVGameSettings::main();
    std::vector<std::shared_ptr<StatSettings>> all;
    if (settings && settings->statSettingsList()) all = settings->statSettingsList()->GetAll();
    std::vector<std::string> names;
    for (const auto& entry : all) names.push_back(entry->playFabStatName);
    bool ok = false;
    std::vector<std::optional<LeaderboardResult>> places;
    const LeaderboardsCallback onPlaces = [&](bool answered,
                                              const std::vector<std::optional<LeaderboardResult>>& replies) {
        ok = answered;
        places = replies;
    };
    co_await WaitForRoutine(StartRoutine(GetLeaderboardsAroundPlayer(names, onPlaces)));
    if (!ok) {
        if (resultCallback) resultCallback(false, nullptr);
        co_return;
    }
    // Keyed by the settings object's pointer: a lookup needs the same object, and walking the map
    // does not follow the order of the settings list.
    std::map<std::shared_ptr<StatSettings>, StatIterationAndPosition> map;
    for (size_t i = 0; i < all.size() && i < places.size(); ++i) {
        // With three statistics of which the second failed, the map holds the first and the third,
        // and the result is still true. Callers have to look a key up before using it.
        if (!places[i] || places[i]->Leaderboard.empty()) continue;
        // The value type has no default constructor, so `map[key] = ...` would not compile.
        // `emplace` also keeps the first value if the same object is listed twice.
        map.emplace(all[i],
                    StatIterationAndPosition(places[i]->Version, places[i]->Leaderboard.front().Position));
    }
    if (resultCallback) resultCallback(true, &map);
}

// Gets a stage's place through the server function instead of a plain leaderboard request. A null
// stage sends nothing and ends with false and null.
engine::Routine MVPlayFabHelper::ProcessGetStagePlayerStatisticsInfo(
    const std::shared_ptr<StageStatSettings>& stageStatSettingsIn, bool showLoading,
    const StageInfoCallback& resultCallbackIn) {
    const std::shared_ptr<StageStatSettings> stage = stageStatSettingsIn;
    const StageInfoCallback resultCallback = resultCallbackIn;
    // The same flag guards HideLoading at the end, and there is no early return in between, so the
    // two calls stay paired. An early exit added here would have to hide the display as well.
    if (showLoading) ShowLoading();
    bool ok = false;
    PlayerStatisticsInfo info;
    if (stage) {
        bool answered = false;
        std::optional<json> result;
        std::optional<Error> failure;
        // Copies the result and the error, since both pointers lead into the request routine's
        // state, which is gone when they are read below.
        const ServerFunctionCallback onReply = [&](bool replied, const json* functionResult,
                                                   const Error* error) {
            answered = replied;
            if (functionResult) result = *functionResult;
            if (error) failure = *error;
        };
        // The double braces make an object with one key; with a single pair the JSON library would
        // build an array of two elements.
        const nlohmann::ordered_json argument = {{"StatisticName", stage->playFabStatName}};
        co_await WaitForRoutine(
            StartRoutine(ExecuteServerFunction("GetNotificationEntryWithAntiCheat", argument, onReply)));
        if (!answered) {
            log.Warning("{}",
                        failure ? failure->GenerateErrorReport() : std::string("the server function failed"));
        } else {
            // An answer without a result is read as JSON null and refused as "no result object".
            // The request went by `playFabStatName`, but the info carries the stage's own
            // `name()`.
            ok = TryReadNotificationEntry(result ? *result : json(), stage->name(), info);
        }
    }
    if (showLoading) HideLoading();
    // The info is lent for the call, and on failure null is passed, so a caller never sees the
    // unfilled object.
    if (resultCallback) resultCallback(ok, ok ? &info : nullptr);
}

}  // namespace morvella
