/*
 * Answers the backend's client calls from memory, with just enough state for a login followed by
 * authenticated calls. The constructor registers one route per known operation; a request goes to
 * the test's override if there is one, otherwise to Answer. A login there records an account and a
 * ticket, and the other operations are served only to a request that carries a recorded ticket.
 * Accounts and tickets are shared between requests and guarded by one mutex, while the overrides
 * are not, so they must be in place before the server starts.
 */
#include "support/BackendTestServer.h"

#include <algorithm>

namespace morvella::test {
namespace {

using nlohmann::json;

// Only these names get a route. A new operation needs an entry here and a branch in Answer, whose
// last branch otherwise replies as for ExecuteCloudScript.
const char* const kOperations[] = {
    "LoginWithCustomID", "UpdateUserTitleDisplayName", "UpdatePlayerStatistics", "GetPlayerStatistics",
    "GetLeaderboard",    "GetLeaderboardAroundPlayer", "ExecuteCloudScript"};

// The HTTP status and the code inside the envelope are passed separately, so callers have to keep
// the two equal.
void Send(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

}  // namespace

BackendTestServer::BackendTestServer() : _server(TestCertificates::Shared()) {
    for (const char* operation : kOperations) {
        // The handler outlives this loop, so it captures its own copy of the name.
        std::string name = operation;
        _server.Post("/Client/" + name,
                     [this, name](const httplib::Request& request, httplib::Response& response) {
                         // The lookup happens per request, not at registration, which is why an
                         // override can be set after construction.
                         auto at = _overrides.find(name);
                         if (at != _overrides.end()) {
                             // An override gets the raw request: the body and ticket checks in
                             // Answer are skipped, and the mutex is not held.
                             at->second(request, response);
                             return;
                         }
                         Answer(name, request, response);
                     });
    }
}

// A second override of the same operation replaces the first. One for a name outside kOperations
// is stored but never called, as no route leads to it.
void BackendTestServer::Override(const std::string& operation, TestServer::Handler handler) {
    _overrides[operation] = std::move(handler);
}

// Returns a copy made under the lock, so a login handled meanwhile cannot change the list the
// caller reads.
std::vector<std::string> BackendTestServer::tickets() const {
    std::lock_guard lock(_mutex);
    return _tickets;
}

json BackendTestServer::Envelope(const json& data) {
    return {{"code", 200}, {"status", "OK"}, {"data", data}};
}

json BackendTestServer::ErrorEnvelope(int code, const std::string& status, const std::string& error,
                                      int errorCode, const std::string& message) {
    return {{"code", code},
            {"status", status},
            {"error", error},
            {"errorCode", errorCode},
            {"errorMessage", message}};
}

void BackendTestServer::Answer(const std::string& operation, const httplib::Request& request,
                               httplib::Response& response) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so gets the 400 below. The content type must match exactly; a charset suffix is
    // refused too.
    json body = json::parse(request.body, nullptr, false);
    if (request.get_header_value("Content-Type") != "application/json" || !body.is_object()) {
        Send(response, 400,
             ErrorEnvelope(400, "BadRequest", "InvalidParams", 1000, "a JSON object is required"));
        return;
    }
    std::lock_guard lock(_mutex);
    if (operation == "LoginWithCustomID") {
        if (body.value("TitleId", "") != kTitleId) {
            Send(response, 400, ErrorEnvelope(400, "BadRequest", "InvalidTitleId", 1004, "Invalid title id"));
            return;
        }
        const std::string customId = body.value("CustomId", "");
        auto account = _accounts.find(customId);
        bool created = false;
        if (account == _accounts.end()) {
            if (!body.value("CreateAccount", false)) {
                Send(response, 400,
                     ErrorEnvelope(400, "BadRequest", "AccountNotFound", 1001, "User not found"));
                return;
            }
            // The number is computed before the insertion, so the first account becomes P1 and the
            // second P2.
            account = _accounts.emplace(customId, "P" + std::to_string(_accounts.size() + 1)).first;
            created = true;
        }
        // The ticket number counts logins across all accounts: P1 logging in twice gets
        // P1-TICKET-1 and P1-TICKET-2, then P2 gets P2-TICKET-3. Earlier tickets stay valid, as
        // none is removed.
        std::string ticket = account->second + "-TICKET-" + std::to_string(_tickets.size() + 1);
        _tickets.push_back(ticket);
        Send(
            response, 200,
            Envelope({{"PlayFabId", account->second}, {"SessionTicket", ticket}, {"NewlyCreated", created}}));
        return;
    }
    const std::string ticket = request.get_header_value("X-Authorization");
    // A missing header reads as empty text, which equals no ticket, so it ends in the same 401 as
    // an unknown one.
    if (std::find(_tickets.begin(), _tickets.end(), ticket) == _tickets.end()) {
        Send(response, 401,
             ErrorEnvelope(401, "Unauthorized", "NotAuthenticated", 1074,
                           "This API method requires authentication"));
        return;
    }
    if (operation == "UpdateUserTitleDisplayName") {
        Send(response, 200, Envelope({{"DisplayName", body.value("DisplayName", "")}}));
    } else if (operation == "UpdatePlayerStatistics") {
        Send(response, 200, Envelope(json::object()));
    } else if (operation == "GetPlayerStatistics") {
        // The additional braces make Statistics an array with one object in it. This reply and the
        // leaderboard's are fixed, whatever the request asks for.
        Send(response, 200,
             Envelope({{"Statistics", {{{"StatisticName", "Points"}, {"Value", 570}, {"Version", 2}}}}}));
    } else if (operation == "GetLeaderboard" || operation == "GetLeaderboardAroundPlayer") {
        Send(response, 200,
             Envelope(
                 {{"Leaderboard",
                   {{{"PlayFabId", "P9"}, {"DisplayName", "username"}, {"StatValue", 12}, {"Position", 4}}}},
                  {"Version", 3}}));
    } else {
        Send(response, 200,
             Envelope({{"FunctionName", body.value("FunctionName", "")},
                       {"Revision", 3},
                       {"FunctionResult", {{"ErrorCode", 0}}}}));
    }
}

}  // namespace morvella::test
