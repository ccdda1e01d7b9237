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

}  // namespace morvella
