#include "online/MVPlayFabHelper.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <limits>

#include "core/helpers/MVNetworkUtility.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Crypto.h"
#include "engine/scene/TypeRegistry.h"
#include "map/WaypointTypeHelper.h"
#include "online/OnlineServices.h"
#include "online/backend/BackendJson.h"
#include "online/backend/BackendSettings.h"
#include "startup/GlobalSceneUI.h"
#include "startup/WaitForRoutine.h"
#include "ui/forms/BaseAnimationForm.h"
#include "ui/forms/BaseGeneralFormProvider.h"

namespace morvella {
namespace {

const engine::Logger log{"online"};

using nlohmann::json;

/// What a request routine waits on; shared with the handlers, which may come after the
/// routine was stopped.
template <class Reply>
struct Pending {
    bool waiting = true;
    bool ok = false;
    std::optional<Reply> reply;
    std::optional<backend::BackendError> error;
};

template <class Reply>
std::shared_ptr<Pending<Reply>> MakePending(backend::BackendClient::Success<Reply>& onSuccess,
                                            backend::BackendClient::Failure& onError) {
    auto pending = std::make_shared<Pending<Reply>>();
    onSuccess = [pending](const Reply& reply) {
        pending->reply = reply;
        pending->ok = true;
        pending->waiting = false;
    };
    onError = [pending](const backend::BackendError& error) {
        pending->error = error;
        pending->waiting = false;
    };
    return pending;
}

BaseLoadingIndicator* Loading() {
    GlobalSceneUI* ui = GlobalSceneUI::instance();
    return ui ? ui->loading() : nullptr;
}

void ShowLoading() {
    if (BaseLoadingIndicator* loading = Loading()) loading->Show();
}

void HideLoading() {
    if (BaseLoadingIndicator* loading = Loading()) loading->Hide();
}

const MVLocalizationSettings* Keys() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->mvLocalizationSettings().get() : nullptr;
}

/// A form that is still showing refuses another show.
bool IsBusy(const engine::Component* form) {
    const auto* animated = dynamic_cast<const BaseAnimationForm*>(form);
    return animated && animated->isInProgress();
}

}  // namespace

MV_REGISTER_COMPONENT(MVPlayFabHelper);

void MVPlayFabHelper::Reflect(engine::Reflector& r) {
    r("_backendSettings", _backendSettings);
}

void MVPlayFabHelper::Awake() {
    BasePlayFabHelper::Awake();
    // The client follows this helper's settings unless a test installed its own.
    if (!backend::BackendClient::IsInstalled()) backend::BackendClient::Current(_backendSettings.get());
}

backend::BackendClient& MVPlayFabHelper::Client() {
    return backend::BackendClient::Current();
}

// --- Queries and commands ---

bool MVPlayFabHelper::IsLoggedIn() {
    return Client().IsClientLoggedIn();
}

bool MVPlayFabHelper::IsCreatedAccount() {
    return !SaveDataStream::TryGetOrLoadPlayerSaveData()->playerID().empty();
}

void MVPlayFabHelper::Logout() {
    if (IsLoggedIn()) Client().ForgetAllCredentials();
}

bool MVPlayFabHelper::TryCreateNewGUID(std::string& customId) {
    engine::Bytes bytes;
    // Never the engine's generator: stages fix its state.
    if (!engine::Crypto::TryRandomBytes(16, bytes)) return false;
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const std::string hex = engine::Crypto::ToHex(bytes);
    const engine::DateTime now = engine::DateTime::Now();
    customId =
        fmt::format("{:02}{:02}{:02}-{}-{}-{}-{}-{}", now.hour(), now.minute(), now.second(),
                    hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4), hex.substr(20));
    return true;
}

std::string MVPlayFabHelper::CreateNewGUID() {
    std::string id;
    return TryCreateNewGUID(id) ? id : std::string();
}

bool MVPlayFabHelper::CheckAccountName(const std::string& name) {
    if (name.empty()) return false;
    const MVGameSettings* settings = MVGameSettings::main();
    const int minLength = settings ? settings->minNameLength() : 4;
    const int maxLength = settings ? settings->maxNameLength() : 10;
    // Counted in 16-bit units, as the name field counts them.
    int length = 0;
    for (size_t i = 0; i < name.size();) {
        auto c = static_cast<unsigned char>(name[i]);
        int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        length += bytes == 4 ? 2 : 1;
        i += static_cast<size_t>(bytes);
    }
    return length >= minLength && length <= maxLength;
}

std::optional<std::string> MVPlayFabHelper::GetCurrentStageStatisticId(std::string_view id) {
    const MVGameSettings* settings = MVGameSettings::main();
    if (!settings || !settings->waypointDataList()) return std::nullopt;
    const MapWaypointDataList& list = *settings->waypointDataList();
    std::shared_ptr<MapWaypointData> waypoint = list.GetWaypointData(id);
    if (!waypoint || WaypointTypeHelper::IsCheckpoint(waypoint->waypointType())) return std::nullopt;
    const int n = list.GetWaypointIdx(id, true, true, WaypointTypeHelper::GetMask(WaypointType::Stage));
    if (n < 0) return std::nullopt;
    return fmt::format("Stage_{:03}", n + 1);
}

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

bool MVPlayFabHelper::TryReadNotificationEntry(const json& result, const std::string& name,
                                               PlayerStatisticsInfo& info) {
    std::string why;
    auto malformed = [&](const std::string& what) {
        log.Warning("GetNotificationEntryWithAntiCheat: the reply is malformed: {}", what);
        return false;
    };
    if (!result.is_object()) return malformed("no result object");
    std::int32_t errorCode = 0;
    if (!backend::TryReadOptional(result, "ErrorCode", errorCode, why)) return malformed(why);
    if (errorCode != 0) {
        std::string error;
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
    if (!backend::TryReadOptional(result, "HasStatistics", hasStatistics, why) ||
        !backend::TryReadOptional(result, "Version", version, why) ||
        !backend::TryReadOptional(result, "Offset", offset, why))
        return malformed(why);
    std::int64_t position = entry.Position;
    if (offset != -1) position -= offset;
    if (position < std::numeric_limits<std::int32_t>::min() ||
        position > std::numeric_limits<std::int32_t>::max())
        return malformed("\"Position\" - \"Offset\" does not fit 32 bits");
    info = {};
    info.name = name;
    info.isEntry = hasStatistics;
    info.iteration = version;
    info.position = static_cast<std::int32_t>(position);
    return true;
}

// --- Request routines ---

engine::Routine MVPlayFabHelper::CreateAccount(const CreateAccountCallback& callbackIn) {
    const CreateAccountCallback callback = callbackIn;
    std::string customId;
    if (IsLoggedIn() || IsCreatedAccount() || !TryCreateNewGUID(customId)) {
        if (callback) callback(false, {}, nullptr, nullptr);
        co_return;
    }
    backend::BackendClient::Success<LoginResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    Client().LoginWithCustomID({customId, true}, onSuccess, onError);
    // However fast the answer, the creation takes at least `timeout` of game time.
    float countdown = timeout;
    while (pending->waiting || countdown > 0) {
        co_await engine::NextFrame();
        countdown -= engine::Time::deltaTime();
    }
    if (callback)
        callback(pending->ok, customId, pending->reply ? &*pending->reply : nullptr,
                 pending->error ? &*pending->error : nullptr);
}

engine::Routine MVPlayFabHelper::Login(const std::string& customIdIn, const LoginCallback& callbackIn) {
    const std::string customId = customIdIn;
    const LoginCallback callback = callbackIn;
    if (IsLoggedIn() || !IsCreatedAccount()) {
        if (callback) callback(false, nullptr, nullptr);
        co_return;
    }
    backend::BackendClient::Success<LoginResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    Client().LoginWithCustomID({customId, false}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (callback)
        callback(pending->ok, pending->reply ? &*pending->reply : nullptr,
                 pending->error ? &*pending->error : nullptr);
    co_await engine::NextFrame();
}

engine::Routine MVPlayFabHelper::Rename(const std::string& nameIn, const RenameCallback& callbackIn) {
    const std::string name = nameIn;
    const RenameCallback callback = callbackIn;
    if (!IsLoggedIn()) {
        if (callback) callback(false, nullptr, nullptr);
        co_return;
    }
    backend::BackendClient::Success<backend::UpdateUserTitleDisplayNameResult> onSuccess;
    backend::BackendClient::Failure onError;
    auto pending = MakePending(onSuccess, onError);
    // Sent exactly as typed.
    Client().UpdateUserTitleDisplayName({name}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (callback)
        callback(pending->ok, pending->reply ? &*pending->reply : nullptr,
                 pending->error ? &*pending->error : nullptr);
    co_await engine::NextFrame();
}

engine::Routine MVPlayFabHelper::UpdateStatistics(const std::vector<StatData>& itemsIn,
                                                  const UpdateStatisticsCallback& callbackIn) {
    const UpdateStatisticsCallback callback = callbackIn;
    if (!IsLoggedIn()) {
        if (callback) callback(false, nullptr, nullptr);
        co_return;
    }
    backend::UpdatePlayerStatisticsRequest request;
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

engine::Routine MVPlayFabHelper::GetStatisticsEntries(const std::string& statNameIn,
                                                      std::int32_t startPosition,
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
    auto state = std::make_shared<State>();
    state->status.assign(statNames.size(), 0);
    state->replies.resize(statNames.size());
    // Each reply finds its slot by the index it was sent with, whatever order they come in.
    auto slot = [state](const std::any& customData) -> int {
        const int* index = std::any_cast<int>(&customData);
        return index && *index >= 0 && static_cast<size_t>(*index) < state->status.size() ? *index : -1;
    };
    for (size_t i = 0; i < statNames.size(); ++i) {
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
                state->status[at] = -1;
                state->replies[at].reset();
            },
            std::any(static_cast<int>(i)));
    }
    auto anyPending = [&] {
        return std::find(state->status.begin(), state->status.end(), 0) != state->status.end();
    };
    while (anyPending()) co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (callback) callback(true, state->replies);
    co_await engine::NextFrame();
}

engine::Routine MVPlayFabHelper::ExecuteServerFunction(const std::string& functionNameIn,
                                                       const nlohmann::ordered_json& argumentIn,
                                                       const ServerFunctionCallback& callbackIn) {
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
        if (pending->ok)
            callback(true, &pending->reply->FunctionResult, nullptr);
        else
            callback(false, nullptr, pending->error ? &*pending->error : nullptr);
    }
    co_await engine::NextFrame();
}

// --- Dialogs ---

BaseConditionForm* MVPlayFabHelper::NameForm() const {
    // The holder's input dialog once it has one.
    return nullptr;
}

std::string MVPlayFabHelper::TypedName(BaseConditionForm&) const {
    return {};
}

engine::Routine MVPlayFabHelper::ShowCondition(BaseConditionForm* form, bool* shown) {
    *shown = false;
    if (!form || IsBusy(form)) co_return;
    *shown = true;
    co_await WaitForRoutine(StartRoutine(form->Show()));
}

engine::Routine MVPlayFabHelper::ShowNotification(BaseNotificationForm* form, bool* shown) {
    *shown = false;
    if (!form || IsBusy(form)) co_return;
    *shown = true;
    co_await WaitForRoutine(StartRoutine(form->Show()));
}

engine::Routine MVPlayFabHelper::ShowNotice(bool success) {
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    BaseNotificationForm* form = provider ? provider->GetNotificationForm() : nullptr;
    const MVLocalizationSettings* keys = Keys();
    if (form && keys)
        form->SetLocalizationKey(success ? keys->createAccount_Success() : keys->createAccount_Failre());
    bool shown = false;
    co_await WaitForRoutine(StartRoutine(ShowNotification(form, &shown)));
    if (!shown) log.Warning("The account notice could not show; it is passed over");
}

// --- Flows ---

engine::Routine MVPlayFabHelper::ProcessCheckNetworkConnection(const NetworkCallback& actionIn) {
    const NetworkCallback action = actionIn;
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    BaseConditionForm* form = provider ? provider->GetConditionForm() : nullptr;
    const MVLocalizationSettings* keys = Keys();
    if (form && keys) form->SetLocalizationKey(keys->requireNetwork());
    while (true) {
        bool reachable = false;
        ShowLoading();
        if (Client().IsLocal()) {
            reachable = true;
        } else {
            const std::function<void(bool)> probed = [&reachable](bool ok) { reachable = ok; };
            co_await WaitForRoutine(StartRoutine(MVNetworkUtility::CheckInternetConnection(probed)));
        }
        HideLoading();
        if (reachable) {
            if (action) action(true);
            co_return;
        }
        bool shown = false;
        co_await WaitForRoutine(StartRoutine(ShowCondition(form, &shown)));
        if (!shown) {
            log.Warning("The network question could not show; the network check gives up");
            if (action) action(false);
            co_return;
        }
        // Only No gives up; Yes and Skip try again.
        if (form->result() == FormResult::No) {
            if (action) action(false);
            co_return;
        }
    }
}

engine::Routine MVPlayFabHelper::GetPlayerStatisics(const std::vector<std::string>& statNames,
                                                    const StatisticsCallback& resultCallbackIn) {
    const StatisticsCallback resultCallback = resultCallbackIn;
    const PlayerStatisticsCallback listed = [resultCallback](bool ok, const PlayerStatisticsResult* reply,
                                                             const Error* error) {
        if (!resultCallback) return;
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

engine::Routine MVPlayFabHelper::ProcessCreateAccount(const CreateAccountAction& actionIn,
                                                      bool checkIfCanCreateAccount) {
    const CreateAccountAction action = actionIn;
    auto report = [&action](CreateAccountStatus status, const std::string& name, const std::string& customId,
                            const std::string& playFabID) {
        if (action) action(status, name, customId, playFabID);
    };
    if (IsCreatedAccount()) {
        report(CreateAccountStatus::Existed, {}, {}, {});
        co_return;
    }
    // The reminder is consulted, and moved on, before anything shows.
    if (checkIfCanCreateAccount && !OnlineServices::CanNotifyToCreatePlayFabAccount()) {
        report(CreateAccountStatus::Skipped, {}, {}, {});
        co_return;
    }
    bool reachable = false;
    const NetworkCallback answered = [&reachable](bool ok) { reachable = ok; };
    co_await WaitForRoutine(StartRoutine(ProcessCheckNetworkConnection(answered)));
    if (!reachable) {
        report(CreateAccountStatus::Failed, {}, {}, {});
        co_return;
    }

    BaseConditionForm* nameForm = NameForm();
    const MVLocalizationSettings* keys = Keys();
    if (nameForm && keys) nameForm->SetLocalizationKey(keys->inputName());
    bool shown = false;
    co_await WaitForRoutine(StartRoutine(ShowCondition(nameForm, &shown)));
    if (!shown) {
        log.Warning("The name dialog could not show; no account is made now");
        report(CreateAccountStatus::Skipped, {}, {}, {});
        co_return;
    }
    if (nameForm->result() == FormResult::No) {
        report(CreateAccountStatus::Skipped, {}, {}, {});
        co_return;
    }
    const std::string name = TypedName(*nameForm);

    bool created = false;
    std::string customId, playFabID;
    std::optional<Error> failure;
    const CreateAccountCallback onCreated = [&](bool ok, const std::string& id, const LoginResult* reply,
                                                const Error* error) {
        created = ok;
        customId = id;
        if (reply) playFabID = reply->PlayFabId;
        if (error) failure = *error;
    };
    ShowLoading();
    co_await WaitForRoutine(StartRoutine(CreateAccount(onCreated)));
    HideLoading();
    if (!created) {
        if (failure) log.Error("{}", failure->GenerateErrorReport());
        co_await WaitForRoutine(StartRoutine(ShowNotice(false)));
        report(CreateAccountStatus::Failed, name, customId, {});
        co_return;
    }

    bool renamed = false;
    failure.reset();
    const RenameCallback onRenamed = [&](bool ok, const backend::UpdateUserTitleDisplayNameResult*,
                                         const Error* error) {
        renamed = ok;
        if (error) failure = *error;
    };
    ShowLoading();
    co_await WaitForRoutine(StartRoutine(Rename(name, onRenamed)));
    HideLoading();
    if (!renamed) {
        if (failure) log.Error("{}", failure->GenerateErrorReport());
        // The new account's ids are not kept, so nothing may go on writing to it.
        Logout();
        co_await WaitForRoutine(StartRoutine(ShowNotice(false)));
        report(CreateAccountStatus::Failed, name, customId, playFabID);
        co_return;
    }
    co_await WaitForRoutine(StartRoutine(ShowNotice(true)));
    report(CreateAccountStatus::Created, name, customId, playFabID);
}

engine::Routine MVPlayFabHelper::ProcessLoginAccount(const std::string& customIdIn,
                                                     const LoginAction& actionIn, bool checkNetwork) {
    const std::string customId = customIdIn;
    const LoginAction action = actionIn;
    if (IsCreatedAccount() && IsLoggedIn()) {
        if (action) action(LoginAccountStatus::AlreadyLoggedIn);
        co_return;
    }
    if (checkNetwork) {
        bool reachable = false;
        const NetworkCallback answered = [&reachable](bool ok) { reachable = ok; };
        co_await WaitForRoutine(StartRoutine(ProcessCheckNetworkConnection(answered)));
        if (!reachable) {
            if (action) action(LoginAccountStatus::Failed);
            co_return;
        }
    }
    bool loggedIn = false;
    std::optional<Error> failure;
    const LoginCallback onLogin = [&](bool ok, const LoginResult*, const Error* error) {
        loggedIn = ok;
        if (error) failure = *error;
    };
    ShowLoading();
    co_await WaitForRoutine(StartRoutine(Login(customId, onLogin)));
    HideLoading();
    if (!loggedIn && failure) log.Error("{}", failure->GenerateErrorReport());
    if (action) action(loggedIn ? LoginAccountStatus::Succeed : LoginAccountStatus::Failed);
}

engine::Routine MVPlayFabHelper::ProcessAccountConnection(bool checkIfCanCreateAccount) {
    if (!SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices()) co_return;
    CreateAccountStatus status = CreateAccountStatus::Failed;
    const CreateAccountAction done = [&status](CreateAccountStatus result, const std::string& name,
                                               const std::string& customId, const std::string& playFabID) {
        status = result;
        if (result != CreateAccountStatus::Created) return;
        std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
        data->set_playerName(name);
        data->set_playerID(customId);
        data->set_playFabID(playFabID);
        // At once: the custom id is the account's only credential.
        SaveDataStream::SaveCachedData();
    };
    co_await WaitForRoutine(StartRoutine(ProcessCreateAccount(done, checkIfCanCreateAccount)));
    if (status != CreateAccountStatus::Created && status != CreateAccountStatus::Existed) co_return;
    const std::string customId = SaveDataStream::TryGetOrLoadPlayerSaveData()->playerID();
    const LoginAction none;
    co_await WaitForRoutine(StartRoutine(ProcessLoginAccount(customId, none, true)));
}

engine::Routine MVPlayFabHelper::ProcessGetPlayerStatisticsInfo(
    const StatisticsInfoCallback& resultCallbackIn) {
    const StatisticsInfoCallback resultCallback = resultCallbackIn;
    auto finish = [&resultCallback](bool ok, const std::vector<PlayerStatisticsInfo>* list) {
        HideLoading();
        if (resultCallback) resultCallback(ok, list);
    };
    const MVGameSettings* settings = MVGameSettings::main();
    std::vector<std::shared_ptr<StatSettings>> all;
    if (settings && settings->statSettingsList()) all = settings->statSettingsList()->GetAll();
    std::vector<std::string> names;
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
        const std::optional<LeaderboardResult>& place = i < places.size() ? places[i] : std::nullopt;
        if (!place || place->Leaderboard.empty()) {
            // No place to be had: below everyone, and no value.
            log.Warning("No place on the leaderboard {} came back; it counts as no entry", names[i]);
            info.isEntry = false;
            info.iteration = 0;
            info.position = std::numeric_limits<std::int32_t>::max();
        } else {
            const auto& statistics = values->Statistics;
            info.isEntry =
                std::any_of(statistics.begin(), statistics.end(),
                            [&](const backend::StatisticValue& v) { return v.StatisticName == names[i]; });
            info.iteration = place->Version;
            info.position = place->Leaderboard.front().Position;
        }
        list.push_back(std::move(info));
    }
    finish(true, &list);
}

engine::Routine MVPlayFabHelper::ProcessUploadValueToStatistics(
    const std::string& statisticIdIn, std::int32_t value, const UpdateStatisticsCallback& resultCallbackIn,
    bool checkNetwork) {
    const std::string statisticId = statisticIdIn;
    const UpdateStatisticsCallback resultCallback = resultCallbackIn;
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
    Client().UpdatePlayerStatistics({{{statisticId, value}}}, onSuccess, onError);
    while (pending->waiting) co_await engine::NextFrame();
    if (resultCallback)
        resultCallback(pending->ok, pending->reply ? &*pending->reply : nullptr,
                       pending->error ? &*pending->error : nullptr);
}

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
    std::map<std::shared_ptr<StatSettings>, StatIterationAndPosition> map;
    for (size_t i = 0; i < all.size() && i < places.size(); ++i) {
        if (!places[i] || places[i]->Leaderboard.empty()) continue;
        map.emplace(all[i],
                    StatIterationAndPosition(places[i]->Version, places[i]->Leaderboard.front().Position));
    }
    if (resultCallback) resultCallback(true, &map);
}

engine::Routine MVPlayFabHelper::ProcessGetStagePlayerStatisticsInfo(
    const std::shared_ptr<StageStatSettings>& stageStatSettingsIn, bool showLoading,
    const StageInfoCallback& resultCallbackIn) {
    const std::shared_ptr<StageStatSettings> stage = stageStatSettingsIn;
    const StageInfoCallback resultCallback = resultCallbackIn;
    if (showLoading) ShowLoading();
    bool ok = false;
    PlayerStatisticsInfo info;
    if (stage) {
        bool answered = false;
        std::optional<json> result;
        std::optional<Error> failure;
        const ServerFunctionCallback onReply = [&](bool replied, const json* functionResult,
                                                   const Error* error) {
            answered = replied;
            if (functionResult) result = *functionResult;
            if (error) failure = *error;
        };
        const nlohmann::ordered_json argument = {{"StatisticName", stage->playFabStatName}};
        co_await WaitForRoutine(
            StartRoutine(ExecuteServerFunction("GetNotificationEntryWithAntiCheat", argument, onReply)));
        if (!answered) {
            log.Warning("{}",
                        failure ? failure->GenerateErrorReport() : std::string("the server function failed"));
        } else {
            ok = TryReadNotificationEntry(result ? *result : json(), stage->name(), info);
        }
    }
    if (showLoading) HideLoading();
    if (resultCallback) resultCallback(ok, ok ? &info : nullptr);
}

}  // namespace morvella
