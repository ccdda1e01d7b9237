#pragma once
// The game's gateway to the online backend, placed in the global scene: the account (custom
// id login, display name, forgetting the credentials), the network check with its retry
// question, the account flows the rest of the game runs, statistics and leaderboards, and the
// server functions. Request routines are static and run on the caller's component; the
// Process flows run on this one. Each routine sends its request, polls once per frame and
// calls back once; none has a time-out of its own (the client times requests out) and none
// retries.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/stats/StageStatSettings.h"
#include "core/stats/StatSettings.h"
#include "online/BasePlayFabHelper.h"
#include "online/backend/BackendClient.h"

namespace morvella {

class BackendSettings;
class BaseConditionForm;
class BaseForm;
class BaseNotificationForm;

class MVPlayFabHelper : public BasePlayFabHelper {
public:
    static constexpr const char* STAGE_STAT_FORMAT = "Stage_{0:D3}";
    /// The least game time (seconds) an account creation takes.
    static inline float timeout = 7.0f;

    enum class CreateAccountStatus { Created = 0, Failed = 1, Skipped = 2, Existed = 3 };
    enum class LoginAccountStatus { Succeed = 0, AlreadyLoggedIn = 1, Failed = 2 };

    /// One statistic value to send.
    struct StatData {
        std::string name;
        std::int32_t value = 0;
    };
    /// What the game learns of one statistic or stage leaderboard.
    struct PlayerStatisticsInfo {
        std::string name;
        std::shared_ptr<StatSettings> settings;  ///< null for a stage
        bool isEntry = false;
        std::int32_t iteration = 0;
        std::int32_t position = 0;  ///< 0-based
    };
    struct StatIterationAndPosition {
        StatIterationAndPosition(std::int32_t iteration, std::int32_t position)
            : iteration(iteration), position(position) {}
        std::int32_t iteration;
        std::int32_t position;
    };

    using Error = backend::BackendError;
    using LoginResult = backend::LoginResult;
    using LeaderboardResult = backend::GetLeaderboardResult;
    using LeaderboardEntry = backend::PlayerLeaderboardEntry;
    using PlayerStatisticsResult = backend::GetPlayerStatisticsResult;

    // Callbacks get null for "nothing".
    using CreateAccountCallback = std::function<void(bool ok, const std::string& customId,
                                                     const LoginResult* reply, const Error* error)>;
    using LoginCallback = std::function<void(bool ok, const LoginResult* reply, const Error* error)>;
    using RenameCallback = std::function<void(bool ok, const backend::UpdateUserTitleDisplayNameResult* reply,
                                              const Error* error)>;
    using UpdateStatisticsCallback =
        std::function<void(bool ok, const backend::UpdatePlayerStatisticsResult* reply, const Error* error)>;
    using PlayerStatisticsCallback =
        std::function<void(bool ok, const PlayerStatisticsResult* reply, const Error* error)>;
    using LeaderboardCallback = std::function<void(bool ok, const LeaderboardResult* reply)>;
    /// One slot per name, in name order; empty for a name whose request failed.
    using LeaderboardsCallback =
        std::function<void(bool ok, const std::vector<std::optional<LeaderboardResult>>& replies)>;
    using ServerFunctionCallback =
        std::function<void(bool ok, const nlohmann::json* functionResult, const Error* error)>;
    using CreateAccountAction =
        std::function<void(CreateAccountStatus status, const std::string& name, const std::string& customId,
                           const std::string& playFabID)>;
    using LoginAction = std::function<void(LoginAccountStatus status)>;
    using StatisticsInfoCallback =
        std::function<void(bool ok, const std::vector<PlayerStatisticsInfo>* list)>;
    using StageInfoCallback = std::function<void(bool ok, const PlayerStatisticsInfo* info)>;
    using IterationAndPositionCallback = std::function<void(
        bool ok, const std::map<std::shared_ptr<StatSettings>, StatIterationAndPosition>* map)>;

    // Queries and commands.
    static bool IsLoggedIn();
    static bool IsCreatedAccount();
    /// Forgets the credentials when logged in; otherwise nothing.
    static void Logout();
    /// "HHmmss-" of the local time and a random GUID (OpenSSL's source): 43 characters;
    /// false, and no id, when the random source fails.
    static bool TryCreateNewGUID(std::string& customId);
    /// As above; empty when the random source fails.
    static std::string CreateNewGUID();
    static bool CheckAccountName(const std::string& name);
    /// "Stage_{n:D3}" of the waypoint's 1-based place among the enabled stages; none for a
    /// checkpoint, an unknown or a disabled waypoint.
    static std::optional<std::string> GetCurrentStageStatisticId(std::string_view id);
    /// A server function's entry object; none (one warning) when a key has the wrong kind or
    /// a number does not fit 32 bits. Missing keys read as empty and 0.
    static std::optional<LeaderboardEntry> JsonObjectToPlayerLeaderboardEntry(
        const nlohmann::json& jsonEntry);
    /// "GetNotificationEntryWithAntiCheat"'s result into a stage's info; false on a failed
    /// function (its "Error" logged as a warning), a reply of the wrong shape (one warning) or
    /// a missing "MyEntry" (nothing logged).
    static bool TryReadNotificationEntry(const nlohmann::json& functionResult, const std::string& name,
                                         PlayerStatisticsInfo& info);
    /// The backend client all routines use.
    static backend::BackendClient& Client();

    /// Nothing fills it; kept for the older ranking form.
    const std::string& playFabId() const { return _playFabId; }

    // Request routines of the account.
    static engine::Routine CreateAccount(const CreateAccountCallback& callback);
    static engine::Routine Login(const std::string& customId, const LoginCallback& callback);
    static engine::Routine Rename(const std::string& newDisplayName, const RenameCallback& callback);

    // Statistics and leaderboards.
    static engine::Routine UpdateStatistics(const std::vector<StatData>& items,
                                            const UpdateStatisticsCallback& callback);
    static engine::Routine GetPlayerStatisics(const std::vector<std::string>& statNames,
                                              const PlayerStatisticsCallback& callback);
    static engine::Routine GetStatisticsEntries(const std::string& statName, std::int32_t startPosition,
                                                std::int32_t maxResultsCount,
                                                const LeaderboardCallback& callback);
    static engine::Routine GetLeaderboardAroundPlayer(const std::string& statName,
                                                      std::int32_t maxResultsCount,
                                                      const LeaderboardCallback& callback);
    static engine::Routine GetLeaderboardsAroundPlayer(const std::vector<std::string>& statNames,
                                                       const LeaderboardsCallback& callback);
    /// Calls a server function with `argument` (keys in order); ok with its result object.
    static engine::Routine ExecuteServerFunction(const std::string& functionName,
                                                 const nlohmann::ordered_json& argument,
                                                 const ServerFunctionCallback& callback);

    // Flows of the instance.
    engine::Routine ProcessCheckNetworkConnection(const NetworkCallback& action) override;
    engine::Routine GetPlayerStatisics(const std::vector<std::string>& statNames,
                                       const StatisticsCallback& resultCallback) override;
    bool IsAccountLoggedIn() const override { return IsLoggedIn(); }
    engine::Routine RequestLeaderboard(const std::string& statName, std::int32_t startPosition,
                                       std::int32_t maxResultsCount,
                                       const EntriesCallback& callback) override;
    engine::Routine RequestLeaderboardAroundPlayer(const std::string& statName, std::int32_t maxResultsCount,
                                                   const EntriesCallback& callback) override;
    engine::Routine RequestServerFunction(const std::string& functionName,
                                          const nlohmann::ordered_json& argument,
                                          const FunctionCallback& callback) override;
    std::optional<LeaderboardEntry> ReadLeaderboardEntry(const nlohmann::json& entry) const override {
        return JsonObjectToPlayerLeaderboardEntry(entry);
    }
    engine::Routine ProcessCreateAccount(const CreateAccountAction& action, bool checkIfCanCreateAccount);
    engine::Routine ProcessLoginAccount(const std::string& customId, const LoginAction& action,
                                        bool checkNetwork);
    engine::Routine ProcessAccountConnection(bool checkIfCanCreateAccount) override;
    engine::Routine ProcessGetPlayerStatisticsInfo(const StatisticsInfoCallback& resultCallback);
    engine::Routine ProcessUploadValueToStatistics(const std::string& statisticId, std::int32_t value,
                                                   const UpdateStatisticsCallback& resultCallback,
                                                   bool checkNetwork);
    engine::Routine ProcessGetStatsIterationAndPosition(const IterationAndPositionCallback& resultCallback);
    engine::Routine ProcessGetStagePlayerStatisticsInfo(
        const std::shared_ptr<StageStatSettings>& stageStatSettings, bool showLoading,
        const StageInfoCallback& resultCallback);

    /// The name dialog (the global form holder's input dialog) and the text it was left with.
    virtual BaseConditionForm* NameForm() const;
    virtual std::string TypedName(BaseConditionForm& form) const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    /// Runs a dialog's show on this component; `shown` false when it was busy and did not show.
    engine::Routine ShowForm(BaseForm* form, bool* shown);
    engine::Routine ShowNotice(bool success);

    std::shared_ptr<BackendSettings> _backendSettings;
    std::string _playFabId;
};

}  // namespace morvella
