#include "online/MVAnalyticsHelper.h"

#include <nlohmann/json.hpp>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "map/WaypointTypeHelper.h"
#include "online/BaseAnalyticsHelper.h"

namespace morvella {
namespace {

const engine::Logger log{"analytics"};

}  // namespace

bool MVAnalyticsHelper::IsAnalyticsAllowed() {
    return BaseAnalyticsHelper::IsAnalyticsAllowed();
}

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
    SendStageClearEvent(waypoint->id(), stageIdx, score, waypoint->GetScoreAchievedIndex(score),
                        entry ? entry->collection().Count() : 0,
                        data->stageSaveDataList().GetTotalPlayCount(), entry ? entry->playCount() : 0);
}

void MVAnalyticsHelper::SendStageClearEvent(const std::string& stageId, int stageIdx, int score,
                                            int scoreAchivement, int coinCount, int totalPlayCount,
                                            int playCountPerStage) {
    if (!IsAnalyticsAllowed()) return;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters[PARAM_STAGE_ID] = stageId;
    parameters[PARAM_STAGE_INDEX] = stageIdx;
    parameters[PARAM_STAGE_SCORE] = score;
    parameters[PARAM_STAGE_SCORE_ACHIEVEMENT] = scoreAchivement;
    parameters[PARAM_STAGE_COIN] = coinCount;
    parameters[PARAM_TOTAL_PLAY_COUNT] = totalPlayCount;
    parameters[PARAM_STAGE_PLAY_COUNT] = playCountPerStage;
    if (BaseAnalyticsHelper* sender = BaseAnalyticsHelper::instance())
        sender->SendEvent(EVENT_STAGE_CLEAR, parameters);
    log.Info(
        "Send stage clear event : \nstage id = {}, \nstage index = {}, \nscore = {}, \nscore achivement = "
        "{}, "
        "\ncoin count = {}, \ntotal play count = {}, \nplay count per stage = {}",
        stageId, stageIdx, score, scoreAchivement, coinCount, totalPlayCount, playCountPerStage);
}

void MVAnalyticsHelper::SendCheckpointReachedEvent(const std::string& checkpointId) {
    if (!IsAnalyticsAllowed()) return;
    const MVGameSettings* settings = MVGameSettings::main();
    const MapWaypointDataList* route = settings ? settings->waypointDataList().get() : nullptr;
    std::shared_ptr<MapWaypointData> waypoint = route ? route->GetWaypointData(checkpointId) : nullptr;
    if (!waypoint || !WaypointTypeHelper::IsCheckpoint(waypoint->waypointType())) return;
    const int checkpointIdx =
        route->GetWaypointIdx(checkpointId, true, false, WaypointTypeHelper::GetCheckpointMask());
    const int coinCount =
        SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().GetAllCollectionCount();
    const int required = waypoint->numOfRequiredStar();
    const float coinProgress =
        required == 0 ? 1.0f : static_cast<float>(coinCount) / static_cast<float>(required);
    SendCheckpointReachedEvent(checkpointId, checkpointIdx, coinCount, coinProgress);
}

void MVAnalyticsHelper::SendCheckpointReachedEvent(const std::string& checkpointId, int checkpointIdx,
                                                   int coinCount, float coinProgress) {
    if (!IsAnalyticsAllowed()) return;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters[PARAM_CP_ID] = checkpointId;
    parameters[PARAM_CP_INDEX] = checkpointIdx;
    parameters[PARAM_CP_COIN] = coinCount;
    parameters[PARAM_CP_COIN_PROGRESS] = coinProgress;
    if (BaseAnalyticsHelper* sender = BaseAnalyticsHelper::instance())
        sender->SendEvent(EVENT_CP_REACHED, parameters);
    log.Info(
        "Send checkpoint reached event :\n checkpoint id = {},\n checkpoint index = {},\n coin count = {},\n "
        "coin progress = {}",
        checkpointId, checkpointIdx, coinCount, coinProgress);
}

}  // namespace morvella
