/*
 * Turns game events into named parameter sets and hands them to the analytics sender. For stage
 * clears and checkpoints, a short overload gathers the values from the settings and the save data,
 * then calls a full overload that fills the parameters and sends them. All events share one
 * dictionary, which is replaced before each is filled, so building and sending must not overlap
 * between two events. Each public send tests the player's switches first and does nothing when
 * they are off.
 */
#include "online/MVAnalyticsHelper.h"

#include <nlohmann/json.hpp>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"
#include "online/BaseAnalyticsHelper.h"

namespace morvella {
namespace {

const engine::Logger log{"analytics"};

}  // namespace

// One object lives for the whole process and is returned by reference, so every caller writes to
// the same parameters.
nlohmann::ordered_json& MVAnalyticsHelper::StaticDict() {
    static nlohmann::ordered_json dict = nlohmann::ordered_json::object();
    return dict;
}

// The sender receives a reference to the shared dictionary, whose content holds only until the
// next event is built. Without a sender the event is dropped.
void MVAnalyticsHelper::Send(const char* name) {
    if (BaseAnalyticsHelper* sender = BaseAnalyticsHelper::instance()) sender->SendEvent(name, StaticDict());
}

bool MVAnalyticsHelper::IsAnalyticsAllowed() {
    return BaseAnalyticsHelper::IsAnalyticsAllowed();
}

// Works on the waypoint selected in the settings and sends nothing unless that is a stage. The
// score is the one passed in, not the saved one, and the achievement index is derived from it.
void MVAnalyticsHelper::SendStageClearEvent(int score) {
    if (!IsAnalyticsAllowed()) return;
    const MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<MapWaypointData> waypoint;
    if (!settings || !settings->TryGetSelectedWaypointData(waypoint)) return;
    if (waypoint->waypointType() != WaypointType::Stage) return;
    const int stageIdx = settings->waypointDataList()->GetWaypointIdx(
        waypoint->id(), true, true, WaypointTypeHelper::GetMask(WaypointType::Stage));
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    const StageSaveData* entry = data->stageSaveDataList().GetStageSaveData(waypoint->id());
    // A stage without a saved entry reports 0 coins and 0 plays of its own; the total play count
    // comes from the whole list and is still sent.
    SendStageClearEvent(waypoint->id(), stageIdx, score, waypoint->GetScoreAchievedIndex(score),
                        entry ? entry->collection().Count() : 0,
                        data->stageSaveDataList().GetTotalPlayCount(), entry ? entry->playCount() : 0);
}

void MVAnalyticsHelper::SendStageClearEvent(const std::string& stageId, int stageIdx, int score,
                                            int scoreAchivement, int coinCount, int totalPlayCount,
                                            int playCountPerStage) {
    // Tested again because this overload can also be called directly with ready values.
    if (!IsAnalyticsAllowed()) return;
    nlohmann::ordered_json& parameters = StaticDict();
    // A new object drops the previous event's keys; without it a checkpoint's parameters would
    // travel along with a stage clear. ordered_json keeps insertion order, so the assignments
    // below also fix the order of the keys.
    parameters = nlohmann::ordered_json::object();
    parameters[PARAM_STAGE_ID] = stageId;
    parameters[PARAM_STAGE_INDEX] = stageIdx;
    parameters[PARAM_STAGE_SCORE] = score;
    parameters[PARAM_STAGE_SCORE_ACHIEVEMENT] = scoreAchivement;
    parameters[PARAM_STAGE_COIN] = coinCount;
    parameters[PARAM_TOTAL_PLAY_COUNT] = totalPlayCount;
    parameters[PARAM_STAGE_PLAY_COUNT] = playCountPerStage;
    Send(EVENT_STAGE_CLEAR);
    log.Info(
        "Send stage clear event : \nstage id = {}, \nstage index = {}, \nscore = {}, \nscore achivement = "
        "{}, "
        "\ncoin count = {}, \ntotal play count = {}, \nplay count per stage = {}",
        stageId, stageIdx, score, scoreAchivement, coinCount, totalPlayCount, playCountPerStage);
}

// Fills in the running application's version and platform; the overload below tests the switches.
void MVAnalyticsHelper::SendAppStartEvent() {
    SendAppStartEvent(engine::Application::version(), engine::Application::platform());
}

void MVAnalyticsHelper::SendAppStartEvent(const std::string& version, const std::string& platform) {
    if (!IsAnalyticsAllowed()) return;
    nlohmann::ordered_json& parameters = StaticDict();
    parameters = nlohmann::ordered_json::object();
    parameters[PARAM_VERSION] = version;
    parameters[PARAM_PLATFORM] = platform;
    Send(EVENT_APP_START);
}

// Sends nothing when the id is not in the waypoint list or belongs to a waypoint that is not a
// checkpoint.
void MVAnalyticsHelper::SendCheckpointReachedEvent(const std::string& checkpointId) {
    if (!IsAnalyticsAllowed()) return;
    const MVGameSettings* settings = MVGameSettings::main();
    if (!settings || !settings->waypointDataList()) return;
    const MapWaypointDataList& list = *settings->waypointDataList();
    std::shared_ptr<MapWaypointData> waypoint = list.GetWaypointData(checkpointId);
    if (!waypoint || !WaypointTypeHelper::IsCheckpoint(waypoint->waypointType())) return;
    const int checkpointIdx =
        list.GetWaypointIdx(checkpointId, true, false, WaypointTypeHelper::GetCheckpointMask());
    // Counts what was collected over all stages, not just those before this checkpoint.
    const int coinCount =
        SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().GetAllCollectionCount();
    // The share of the required stars already collected: 12 of 40 gives 0.3. It is not capped, so
    // 50 of 40 gives 1.25. A checkpoint that requires none counts as complete, which also avoids a
    // division by zero, and the casts keep the division from being cut to a whole number.
    const float coinProgress =
        waypoint->numOfRequiredStar() == 0
            ? 1.0f
            : static_cast<float>(coinCount) / static_cast<float>(waypoint->numOfRequiredStar());
    SendCheckpointReachedEvent(checkpointId, checkpointIdx, coinCount, coinProgress);
}

void MVAnalyticsHelper::SendCheckpointReachedEvent(const std::string& checkpointId, int checkpointIdx,
                                                   int coinCount, float coinProgress) {
    if (!IsAnalyticsAllowed()) return;
    nlohmann::ordered_json& parameters = StaticDict();
    parameters = nlohmann::ordered_json::object();
    parameters[PARAM_CP_ID] = checkpointId;
    parameters[PARAM_CP_INDEX] = checkpointIdx;
    parameters[PARAM_CP_COIN] = coinCount;
    parameters[PARAM_CP_COIN_PROGRESS] = coinProgress;
    Send(EVENT_CP_REACHED);
    // Written after Send returns, whether or not a sender was there to take the event.
    log.Info(
        "Send checkpoint reached event :\n checkpoint id = {},\n checkpoint index = {},\n coin count = {},\n "
        "coin progress = {}",
        checkpointId, checkpointIdx, coinCount, coinProgress);
}

// An empty id sends nothing. The id goes under the same key as in the stage clear event, so the
// events of one stage can be matched by it.
void MVAnalyticsHelper::SendLevelStartEvent(const std::string& id) {
    if (id.empty() || !IsAnalyticsAllowed()) return;
    nlohmann::ordered_json& parameters = StaticDict();
    parameters = nlohmann::ordered_json::object();
    parameters[PARAM_STAGE_ID] = id;
    Send(EVENT_LEVEL_START);
}

// The counterpart of SendLevelStartEvent with the same rules. It does not check that a start was
// sent, so the caller keeps the two in pairs.
void MVAnalyticsHelper::SendLevelEndEvent(const std::string& id) {
    if (id.empty() || !IsAnalyticsAllowed()) return;
    nlohmann::ordered_json& parameters = StaticDict();
    parameters = nlohmann::ordered_json::object();
    parameters[PARAM_STAGE_ID] = id;
    Send(EVENT_LEVEL_END);
}

}  // namespace morvella
