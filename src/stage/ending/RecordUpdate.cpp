/*
 * Carries a finished run's results into the player's save data and the online records. Both
 * statistics functions take their amounts from StatisticAmounts and add TotalEarnings separately
 * from the store's own total, so it is counted once. UpdateSavedata saves as its last step, so
 * local statistics updated before it go out with the same save. Counters and sums saturate instead
 * of wrapping round.
 */
#include "stage/ending/RecordUpdate.h"

#include <algorithm>

#include "core/helpers/Saturating.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "map/MapWaypointData.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/MVAnalyticsHelper.h"
#include "stage/levels/LevelSettings.h"
#include "stage/objects/CollectionItemStore.h"
#include "ui/StageAdsSettings.h"

namespace morvella::ending {
namespace {

const engine::Logger log{"stage"};

}  // namespace

std::vector<std::pair<StatType, int>> StatisticAmounts(const BaseScoreStore& store) {
    std::vector<std::pair<StatType, int>> amounts;
    for (const auto& [stat, occurrences] : store.GetStatTypeDictionary()) {
        if (stat == StatType::None || stat == StatType::TotalEarnings) continue;
        int value = 0;
        if (stat == StatType::CalorieIntake) {
            // Three intakes of 10, 20 and 20 points give 50, where another statistic with three
            // occurrences gives 3. A null entry adds no points here but is counted in the other
            // branch.
            for (const auto& data : occurrences) value = SaturatingAdd(value, data ? data->score : 0);
        } else {
            value = static_cast<int>(occurrences.size());
        }
        amounts.emplace_back(stat, value);
    }
    return amounts;
}

void UpdateLocalStatistics(const BaseScoreStore* store, bool waypointSelected) {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    PlayingStatData& playing = data->playingStat();
    playing.set_playCount(SaturatingAdd(playing.playCount(), 1));
    if (!waypointSelected || !store) return;
    for (const auto& [stat, value] : StatisticAmounts(*store)) playing.statDataList().AddValue(stat, value);
    playing.statDataList().AddValue(StatType::TotalEarnings, store->CalcTotalScore());
}

void PrepareOnlineStatistics(const BaseScoreStore* store, bool waypointSelected,
                             BaseNotificationStatDataStore* online) {
    if (!SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices() || !waypointSelected ||
        !store || !online)
        return;
    for (const auto& [stat, value] : StatisticAmounts(*store))
        if (NotificationStatData* record = online->GetStatData(stat))
            record->addValue = SaturatingAdd(record->addValue, value);
    if (NotificationStatData* record = online->GetStatData(StatType::TotalEarnings))
        record->addValue = SaturatingAdd(record->addValue, store->CalcTotalScore());
}

StageSaveData& EnsureStageRecord(PlayerSaveData& data, std::string_view id) {
    if (StageSaveData* record = data.stageSaveDataList().GetStageSaveData(id)) return *record;
    log.Warning("Stage end: stage '{}' has no save record; one is added", id);
    data.stageSaveDataList().AddStageSaveData(id);
    SaveDataStream::SaveCachedData();
    // Fetched again by id, which relies on the record just added being stored under that same id.
    return *data.stageSaveDataList().GetStageSaveData(id);
}

void UpdateSavedata(int total, const MapWaypointData* selected, CollectionItemStore* coins) {
    if (!selected) return;
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    StageSaveData& record = EnsureStageRecord(*data, selected->id());

    record.set_playCount(SaturatingAdd(record.playCount(), 1));
    if (record.score() < total) record.set_score(total);

    std::shared_ptr<StageAdsSettings> ads;
    // The order of the tests matters: `ads` is filled by TryGetStageAdsSettings before its switch
    // is read.
    if (const MVGameSettings* settings = MVGameSettings::main();
        settings && settings->TryGetStageAdsSettings(ads) && ads->isEnables())
        data->set_stageAdsCountTillNext(SaturatingSubtract(data->stageAdsCountTillNext(), 1));

    if (coins) {
        // The list can be null. Reading it empties the store, so a second call would find none of
        // these coins.
        if (auto ids = coins->GetAndClearList())
            for (const std::string& id : *ids) record.collection().AddCollectionFlag(id);
    }

    // Stars follow the best score, not this run's, so this must come after the score is raised:
    // with 900 saved, a run of 400 is still rated on 900.
    const int stars = selected->GetScoreAchievedIndex(record.score());
    if (record.scoreAchievement().num() < stars) record.scoreAchievement().set_newNum(stars);
    // A replay of a stage other than the furthest one leaves the flag alone. On the furthest,
    // stars from an earlier best are enough to set it.
    if (stars > 0 && data->highestProgressID() == selected->id()) data->set_canUnlockNextStage(true);

    MVAnalyticsHelper::SendStageClearEvent(total);
    SaveDataStream::SaveCachedData();
}

std::vector<std::pair<std::shared_ptr<const ScoreData>, int>> CountScoreColumns(
    const std::vector<std::shared_ptr<const ScoreData>>& list) {
    std::vector<std::pair<std::shared_ptr<const ScoreData>, int>> columns;
    for (const auto& data : list) {
        // Kinds are told apart by pointer, so two objects with equal contents count separately. A,
        // B, A gives A with 2 and B with 1; the linear search keeps that order.
        auto at =
            std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.first == data; });
        if (at == columns.end())
            columns.emplace_back(data, 1);
        else
            ++at->second;
    }
    return columns;
}

}  // namespace morvella::ending
