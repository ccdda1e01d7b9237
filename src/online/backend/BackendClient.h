#pragma once
// The online backend as the game talks to it: one interface for the embedded local backend
// and the hosted backend's REST client. Every operation takes a success and an error
// handler and an optional caller value that comes back with the reply or the error. A
// handler never runs inside the call that sent the request: replies are handed over from a
// later frame's poll, on the main thread.
//
// The process-wide client is made on first use from the backend settings (the embedded
// backend without a title id) and polled once per frame by the running engine.

#include <functional>
#include <memory>

#include "online/backend/BackendTypes.h"

namespace morvella {
class BackendSettings;
}

namespace morvella::backend {

class BackendClient {
public:
    template <class Result>
    using Success = std::function<void(const Result&)>;
    using Failure = std::function<void(const BackendError&)>;

    virtual ~BackendClient() = default;

    virtual void LoginWithCustomID(const LoginWithCustomIdRequest& request, Success<LoginResult> onSuccess,
                                   Failure onError, std::any customData = {}) = 0;
    virtual void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                            Success<UpdateUserTitleDisplayNameResult> onSuccess,
                                            Failure onError, std::any customData = {}) = 0;
    virtual void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                        Success<UpdatePlayerStatisticsResult> onSuccess, Failure onError,
                                        std::any customData = {}) = 0;
    virtual void GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                                     Success<GetPlayerStatisticsResult> onSuccess, Failure onError,
                                     std::any customData = {}) = 0;
    virtual void GetLeaderboard(const GetLeaderboardRequest& request, Success<GetLeaderboardResult> onSuccess,
                                Failure onError, std::any customData = {}) = 0;
    virtual void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                            Success<GetLeaderboardAroundPlayerResult> onSuccess,
                                            Failure onError, std::any customData = {}) = 0;
    virtual void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                    Success<ExecuteCloudScriptResult> onSuccess, Failure onError,
                                    std::any customData = {}) = 0;

    /// Logged in: a session ticket is held (in memory only).
    virtual bool IsClientLoggedIn() const = 0;
    /// Drops the session ticket; a request still running keeps its answer.
    virtual void ForgetAllCredentials() = 0;

    /// Hands over the replies that have come; the running engine calls it once per frame.
    virtual void Poll() {}
    /// A backend on this machine needs no network: the network check answers at once.
    virtual bool IsLocal() const { return false; }

    /// The process-wide client: the installed one, else one made from `settings` (or the
    /// defaults) on first use. Reset at every engine's end.
    static BackendClient& Current(const BackendSettings* settings = nullptr);
    /// Replaces the process-wide client (tests, a settings change); null drops it.
    static void Install(std::shared_ptr<BackendClient> client);
    static bool IsInstalled();
    /// The client the settings ask for: REST with a title id, the embedded backend without.
    static std::shared_ptr<BackendClient> Make(const BackendSettings* settings);
};

}  // namespace morvella::backend
