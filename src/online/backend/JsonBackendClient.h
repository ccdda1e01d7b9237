#pragma once
// The part both backends share: each operation becomes one JSON request of the Client API,
// and its reply's data is read strictly into the operation's record (a reply that does not
// fit is an error, never a success). The session ticket of the last login lives here, in
// memory only. Subclasses carry the request and hand its outcome back from a later Poll.

#include <string>
#include <vector>

#include "online/backend/BackendClient.h"

namespace morvella::backend {

class JsonBackendClient : public BackendClient {
public:
    void LoginWithCustomID(const LoginWithCustomIdRequest& request, Success<LoginResult> onSuccess,
                           Failure onError, std::any customData = {}) override;
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    Success<UpdateUserTitleDisplayNameResult> onSuccess, Failure onError,
                                    std::any customData = {}) override;
    void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                Success<UpdatePlayerStatisticsResult> onSuccess, Failure onError,
                                std::any customData = {}) override;
    void GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                             Success<GetPlayerStatisticsResult> onSuccess, Failure onError,
                             std::any customData = {}) override;
    void GetLeaderboard(const GetLeaderboardRequest& request, Success<GetLeaderboardResult> onSuccess,
                        Failure onError, std::any customData = {}) override;
    void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                    Success<GetLeaderboardAroundPlayerResult> onSuccess, Failure onError,
                                    std::any customData = {}) override;
    void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                            Success<ExecuteCloudScriptResult> onSuccess, Failure onError,
                            std::any customData = {}) override;

    bool IsClientLoggedIn() const override { return !_sessionTicket.empty(); }
    void ForgetAllCredentials() override { _sessionTicket.clear(); }
    /// Hands over the failures decided without sending (no session); subclasses add theirs.
    void Poll() override;

    /// What came back for one request.
    struct Outcome {
        bool ok = false;
        /// The reply's `data` object.
        nlohmann::json data;
        /// When not ok; `operation` and `customData` are filled in afterwards.
        BackendError error;
    };
    using Done = std::function<void(Outcome&)>;

protected:
    /// Sends one operation. `sessionTicket` is empty for the login. `done` runs once, from a
    /// later Poll, never inside Send.
    virtual void Send(const std::string& operation, const nlohmann::ordered_json& body,
                      const std::string& sessionTicket, Done done) = 0;
    /// The title id a login names (empty for the embedded backend).
    virtual std::string titleId() const { return {}; }
    /// Runs `work` in the next Poll.
    void Defer(std::function<void()> work) { _deferred.push_back(std::move(work)); }
    const std::string& sessionTicket() const { return _sessionTicket; }

    static BackendError MakeError(int code, std::string name, std::string message, int httpCode = 0);

private:
    template <class Result>
    void Call(const char* operation, const nlohmann::ordered_json& body, Success<Result> onSuccess,
              Failure onError, std::any customData);

    std::string _sessionTicket;
    std::vector<std::function<void()>> _deferred;
};

}  // namespace morvella::backend
