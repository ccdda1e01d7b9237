/*
 * Keeps named amounts, sends them on under leaderboard names, and tracks local leaderboard
 * positions. StatisticsStore gathers amounts and returns them as a list that
 * StatisticsThrower::Throw accepts; Throw renames the items and starts one update. LocalStatsStore
 * stands apart from that path, with one record per statistic name that remembers the best, current
 * and previous position.
 */
#include "online/StatisticsStore.h"

#include <utility>

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseStatisticsStore);
MV_REGISTER_COMPONENT(StatisticsStore);
MV_REGISTER_COMPONENT(BaseStatisticsThrower);
MV_REGISTER_COMPONENT(StatisticsThrower);
MV_REGISTER_COMPONENT(LocalStatsStore);

std::vector<MVPlayFabHelper::StatData> StatisticsStore::GetStored() {
    std::vector<MVPlayFabHelper::StatData> stored;
    // The map is ordered, so the list comes out sorted by name, not in the order of storing.
    for (const auto& [name, value] : _values) stored.push_back({name, value});
    return stored;
}

std::string StatisticsThrower::LeaderboardName(const std::string& name) {
    static const std::pair<const char*, const char*> kTable[] = {
        {"Total Score", "Ranking_1"},         {"Connection Count", "Ranking_2"},
        {"Eaten Count", "Ranking_3"},         {"Earning Item Score", "Ranking_4"},
        {"Hitten Sheeps Count", "Ranking_5"}, {"Hitten Cars Count", "Ranking_6"},
        {"THrough Hoop Count", "Ranking_7"},
    };
    for (const auto& [from, to] : kTable)
        if (name == from) return to;
    return {};
}

void StatisticsThrower::Throw(const std::vector<MVPlayFabHelper::StatData>& items,
                              const std::function<void(bool)>& result) {
    std::vector<MVPlayFabHelper::StatData> named;
    for (const MVPlayFabHelper::StatData& item : items) {
        std::string leaderboard = LeaderboardName(item.name);
        // Items without a leaderboard are left out silently; if none remain, the update is still
        // started with an empty list.
        if (!leaderboard.empty()) named.push_back({std::move(leaderboard), item.value});
    }
    // The reply can come after Throw has returned, so the handler holds its own copy of result.
    const std::function<void(bool)> done = result;
    StartRoutine(MVPlayFabHelper::UpdateStatistics(named, [done](bool ok, const auto*, const auto*) {
        if (done) done(ok);
    }));
}

void LocalStatDataForNotification::UpdatePosition(std::int32_t position) {
    // A lower number is better and a tie is no update. With a best of 5, position 3 sets the flag
    // and the best becomes 3; a following 4 clears the flag but leaves isCheckedUpdateInRanking
    // set.
    isUpdatedBestPosition = position < bestPosition;
    if (isUpdatedBestPosition) {
        isCheckedUpdateInRanking = true;
        bestPosition = position;
    }
    prevPosition = currentPosition;
    currentPosition = position;
}

void LocalStatsStore::UpdatePosition(const std::string& name, std::int32_t position) {
    if (LocalStatDataForNotification* data = GetStatData(name)) {
        data->UpdatePosition(position);
        return;
    }
    // Both flags stay false on a new record, so a first position does not count as an improvement.
    LocalStatDataForNotification data;
    data.statName = name;
    data.bestPosition = data.currentPosition = data.prevPosition = position;
    _datas.push_back(std::move(data));
}

// The pointer leads into the vector, so adding a new name through UpdatePosition can invalidate
// it. The same holds for the pointers GetUpdatedBestPositionStst returns.
LocalStatDataForNotification* LocalStatsStore::GetStatData(const std::string& name) {
    for (LocalStatDataForNotification& data : _datas)
        if (data.statName == name) return &data;
    return nullptr;
}

std::vector<LocalStatDataForNotification*> LocalStatsStore::GetUpdatedBestPositionStst() {
    std::vector<LocalStatDataForNotification*> updated;
    for (LocalStatDataForNotification& data : _datas)
        if (data.isUpdatedBestPosition) updated.push_back(&data);
    return updated;
}

}  // namespace morvella
