/*
 * Turns typed requests into JSON bodies for Send, and each reply into one of two callbacks. Login
 * calls Send directly and stores the ticket from its reply; the other operations go through Call,
 * which refuses to send while that ticket is empty. Failures decided without sending wait in a
 * deferred list that Poll here drains, so an override of Poll has to call this one too.
 */
#include "online/backend/JsonBackendClient.h"

#include "online/backend/BackendJson.h"

namespace morvella::backend {

BackendError JsonBackendClient::MakeError(int code, std::string name, std::string message, int httpCode) {
    BackendError error;
    error.errorCode = code;
    error.error = std::move(name);
    error.errorMessage = std::move(message);
    error.httpCode = httpCode;
    return error;
}

// The list is swapped out first because a callback may start another call that defers again, and
// growing the vector under the loop would invalidate its iterators. Work added that way waits for
// the next Poll.
void JsonBackendClient::Poll() {
    std::vector<std::function<void()>> due;
    due.swap(_deferred);
    for (auto& work : due) work();
}

// Result is deduced from the success callback, so each wrapper below selects its reply parser just
// by passing onSuccess on.
template <class Result>
void JsonBackendClient::Call(const char* operation, const nlohmann::ordered_json& body,
                             Success<Result> onSuccess, Failure onError, std::any customData) {
    // The handler owns the callbacks and customData since it runs after Call has returned. The
    // operation stays a bare pointer, so callers must pass a string that outlives the request, as
    // the literals below do.
    auto finish = [operation, onSuccess = std::move(onSuccess), onError = std::move(onError),
                   customData = std::move(customData)](Outcome& outcome) {
        if (outcome.ok) {
            Result result;
            std::string why;
            if (TryParse(outcome.data, result, why)) {
                result.customData = customData;
                if (onSuccess) onSuccess(result);
                return;
            }
            // A reply that does not fit drops into the failure path below, so onError reports it
            // as kBadReply with HTTP 200.
            outcome.error = MakeError(kBadReply, "InvalidReply", why, 200);
        }
        outcome.error.operation = operation;
        outcome.error.customData = customData;
        if (onError) onError(outcome.error);
    };
    // Checked when the call is made, not when it is answered: on a fresh client, a call issued
    // after a login request but before its reply still fails with 401.
    if (_sessionTicket.empty()) {
        Defer([finish = std::move(finish)]() mutable {
            Outcome outcome;
            outcome.error = MakeError(kNotLoggedIn, "NotAuthenticated", "the client is not logged in", 401);
            finish(outcome);
        });
        return;
    }
    Send(operation, body, _sessionTicket, std::move(finish));
}

void JsonBackendClient::LoginWithCustomID(const LoginWithCustomIdRequest& request,
                                          Success<LoginResult> onSuccess, Failure onError,
                                          std::any customData) {
    // The ticket argument is empty even when a session exists. The handler captures this, so the
    // client must outlive a pending login.
    Send("LoginWithCustomID", ToJson(request, titleId()), {},
         [this, onSuccess = std::move(onSuccess), onError = std::move(onError),
          customData = std::move(customData)](Outcome& outcome) {
             if (outcome.ok) {
                 LoginResult result;
                 std::string ticket, why;
                 if (TryParse(outcome.data, result, ticket, why)) {
                     // Stored before onSuccess runs, so that callback can issue other operations
                     // at once. A failed login never gets here and leaves an earlier ticket in
                     // place.
                     _sessionTicket = std::move(ticket);
                     result.customData = customData;
                     if (onSuccess) onSuccess(result);
                     return;
                 }
                 outcome.error = MakeError(kBadReply, "InvalidReply", why, 200);
             }
             outcome.error.operation = "LoginWithCustomID";
             outcome.error.customData = customData;
             if (onError) onError(outcome.error);
         });
}

void JsonBackendClient::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                                   Success<UpdateUserTitleDisplayNameResult> onSuccess,
                                                   Failure onError, std::any customData) {
    Call("UpdateUserTitleDisplayName", ToJson(request), std::move(onSuccess), std::move(onError),
         std::move(customData));
}

void JsonBackendClient::UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                               Success<UpdatePlayerStatisticsResult> onSuccess,
                                               Failure onError, std::any customData) {
    Call("UpdatePlayerStatistics", ToJson(request), std::move(onSuccess), std::move(onError),
         std::move(customData));
}

void JsonBackendClient::GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                                            Success<GetPlayerStatisticsResult> onSuccess, Failure onError,
                                            std::any customData) {
    Call("GetPlayerStatistics", ToJson(request), std::move(onSuccess), std::move(onError),
         std::move(customData));
}

void JsonBackendClient::GetLeaderboard(const GetLeaderboardRequest& request,
                                       Success<GetLeaderboardResult> onSuccess, Failure onError,
                                       std::any customData) {
    Call("GetLeaderboard", ToJson(request), std::move(onSuccess), std::move(onError), std::move(customData));
}

void JsonBackendClient::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                                   Success<GetLeaderboardAroundPlayerResult> onSuccess,
                                                   Failure onError, std::any customData) {
    Call("GetLeaderboardAroundPlayer", ToJson(request), std::move(onSuccess), std::move(onError),
         std::move(customData));
}

void JsonBackendClient::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                           Success<ExecuteCloudScriptResult> onSuccess, Failure onError,
                                           std::any customData) {
    Call("ExecuteCloudScript", ToJson(request), std::move(onSuccess), std::move(onError),
         std::move(customData));
}

}  // namespace morvella::backend
