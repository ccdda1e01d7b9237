/*
 * Picks one of two routes when the scene starts and runs it as a chain of routines, each waited
 * for before the next begins. The map route logs in, sends the run's statistics, prepares the
 * stage's record, uploads the score and only then reads positions back; without a login it goes
 * directly to the map. The steps pass no results to one another: each looks up the save data and
 * the store again and ends quietly when it cannot run. Both routes finish in ChangeSceneOnceIdle.
 */
#include "online/InterludeProcessTrigger.h"

#include <nlohmann/json.hpp>

#include "core/runtime/MVVolatileData.h"
#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "online/MVPlayFabHelper.h"
#include "online/NotificationStatDataStore.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/WaitForRoutine.h"

namespace morvella {
namespace {

const engine::Logger log{"interlude"};

// Null both when there is no instance and when the placed one is only the base, so a caller needs
// one test for either case.
MVPlayFabHelper* Helper() {
    return dynamic_cast<MVPlayFabHelper*>(BasePlayFabHelper::instance());
}

}  // namespace

MV_REGISTER_COMPONENT(InterludeProcessTrigger);

void InterludeProcessTrigger::Start() {
    StartRoutine(SelectProcess()());
}

// Every value but MainToCredit takes the map route. The lambdas are not coroutines themselves but
// call a member that is, so the function object may be destroyed right after the call, as in
// Start; the component must live as long as the routine.
InterludeProcessTrigger::Process InterludeProcessTrigger::SelectProcess() {
    if (MVVolatileData::interludeProcess() == InterludeProcess::MainToCredit)
        return [this] { return InterludeProcess_MainToCredit(); };
    return [this] { return InterludeProcess_MainToMap(); };
}

bool InterludeProcessTrigger::IsOnlineServicesEnabled() {
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices();
}

NotificationStatDataStore* InterludeProcessTrigger::Store() {
    return dynamic_cast<NotificationStatDataStore*>(BaseNotificationStatDataStore::instance());
}

void InterludeProcessTrigger::ChangeScene(const std::string& name) {
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance()) loader->TransitScene(name);
}

engine::Routine InterludeProcessTrigger::ChangeSceneOnceIdle(const std::string& nameIn) {
    // Copied because callers pass a literal, whose temporary string may be gone before the wait
    // ends.
    const std::string name = nameIn;
    // A missing loader counts as idle, so the wait cannot hang on it.
    auto changing = [] {
        SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
        return loader && loader->isTransiting();
    };
    if (changing()) co_await engine::WaitWhile(changing);
    ChangeScene(name);
}

engine::Routine InterludeProcessTrigger::InterludeProcess_MainToCredit() {
    co_await engine::NextFrame{};
    co_await WaitForRoutine(StartRoutine(ChangeSceneOnceIdle("Credit")));
}

engine::Routine InterludeProcessTrigger::InterludeProcess_MainToMap() {
    co_await WaitForRoutine(StartRoutine(LoginToPlayfabProcess()));
    // This asks about the login, not the saved switch, so the steps below each test the switch
    // themselves.
    if (!MVPlayFabHelper::IsLoggedIn()) {
        co_await WaitForRoutine(StartRoutine(ChangeSceneOnceIdle("Map")));
        co_return;
    }
    co_await WaitForRoutine(StartRoutine(UpdatePlayingStatsProcess()));
    if (NotificationStatDataStore* store = Store(); store && IsOnlineServicesEnabled()) {
        // Started and then waited for, so the record's set-up has ended before UploadScore begins.
        store->StartInitializeStageStat();
        co_await WaitForRoutine(StartRoutine(store->WaitInitializeStageStat()));
    }
    co_await WaitForRoutine(StartRoutine(UploadScore()));
    // The wait object is static and shared between triggers, so its time is set at each use. The
    // pause falls between the uploads above and the position reads below.
    co_await _waitForSeconds.SetTime(0.5f);
    co_await WaitForRoutine(StartRoutine(GetPlayingStatsPositionProcess()));
    if (NotificationStatDataStore* store = Store(); store && IsOnlineServicesEnabled())
        co_await WaitForRoutine(store->StartRoutine(store->UpdateStageStatPosition(nullptr)));
    co_await WaitForRoutine(StartRoutine(ChangeSceneOnceIdle("Map")));
}

engine::Routine InterludeProcessTrigger::LoginToPlayfabProcess() {
    if (!IsOnlineServicesEnabled()) co_return;
    MVPlayFabHelper* helper = Helper();
    if (!helper) co_return;
    co_await WaitForRoutine(StartRoutine(helper->ProcessAccountConnection(true)));
    NotificationStatDataStore* store = Store();
    // The store is set up only after a successful login. Without a store the login still stands
    // and the route goes on.
    if (store && MVPlayFabHelper::IsLoggedIn())
        co_await WaitForRoutine(store->StartRoutine(store->InitializeStats()));
}

engine::Routine InterludeProcessTrigger::UpdatePlayingStatsProcess() {
    NotificationStatDataStore* store = Store();
    if (!IsOnlineServicesEnabled() || !store) co_return;
    // A set-up that failed during login gets another try here, and one more in
    // GetPlayingStatsPositionProcess. The state is tested again afterwards because the routine can
    // end without the store being set up.
    if (!store->isInitialized()) co_await WaitForRoutine(store->StartRoutine(store->InitializeStats()));
    if (store->isInitialized()) co_await WaitForRoutine(store->StartRoutine(store->UploadStatsValue()));
}

engine::Routine InterludeProcessTrigger::GetPlayingStatsPositionProcess() {
    NotificationStatDataStore* store = Store();
    if (!IsOnlineServicesEnabled() || !store) co_return;
    if (!store->isInitialized()) co_await WaitForRoutine(store->StartRoutine(store->InitializeStats()));
    if (store->isInitialized()) co_await WaitForRoutine(store->StartRoutine(store->UpdateStatsPosition()));
}

// Sends the score held in the save data for the stage in progress. Nothing is sent when online
// services are off, the stage has no statistic id or it has no saved entry.
engine::Routine InterludeProcessTrigger::UploadScore() {
    if (!IsOnlineServicesEnabled()) co_return;
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    const std::optional<std::string> id =
        MVPlayFabHelper::GetCurrentStageStatisticId(data->currentProgressID());
    if (!id) co_return;
    const StageSaveData* entry = data->stageSaveDataList().GetStageSaveData(data->currentProgressID());
    if (!entry) co_return;
    nlohmann::ordered_json argument = nlohmann::ordered_json::object();
    argument["StatisticName"] = *id;
    argument["Value"] = entry->score();
    // Captures nothing, so the reply may arrive without depending on this frame.
    const MVPlayFabHelper::ServerFunctionCallback onReply = [](bool ok, const nlohmann::json* result,
                                                               const MVPlayFabHelper::Error* error) {
        if (!ok) {
            if (error) log.Warning("{}", error->GenerateErrorReport());
            return;
        }
        if (!result || !result->is_object()) return;
        auto code = result->find("ErrorCode");
        // A reply counts as an error only with a non-zero integer code: {"ErrorCode": 3, "Error":
        // "late"} logs "late", while a code of 0, a code of "3" as a string or no code at all logs
        // nothing.
        if (code == result->end() || !code->is_number_integer() || code->get<long long>() == 0) return;
        auto text = result->find("Error");
        if (text == result->end())
            log.Warning("");
        else
            log.Warning("{}", text->is_string() ? text->get<std::string>() : text->dump());
    };
    co_await WaitForRoutine(
        StartRoutine(MVPlayFabHelper::ExecuteServerFunction("UploadScoreWithAntiCheat", argument, onReply)));
}

}  // namespace morvella
