#pragma once
// The older statistics classes, kept lean: a named-amount store, a thrower that sends amounts
// under their old leaderboard names, and local positions with their own rise rule. The game
// does not place them; they stay for older scenes.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "online/MVPlayFabHelper.h"

namespace morvella {

class BaseStatisticsStore : public Global::Singleton<BaseStatisticsStore> {
public:
    virtual std::vector<MVPlayFabHelper::StatData> GetStored() { return {}; }
    virtual void Store(const std::string& /*id*/, std::int32_t /*value*/) {}
    virtual void Add(const std::string& /*id*/, std::int32_t /*value*/) {}
    virtual void Clear() {}
};

class StatisticsStore : public BaseStatisticsStore {
public:
    std::vector<MVPlayFabHelper::StatData> GetStored() override;
    /// Sets the entry, creating it when missing.
    void Store(const std::string& id, std::int32_t value) override { _values[id] = value; }
    void Add(const std::string& id, std::int32_t value) override { _values[id] += value; }
    void Clear() override { _values.clear(); }

private:
    std::map<std::string, std::int32_t> _values;
};

class BaseStatisticsThrower : public engine::Component {
public:
    virtual void Throw(const std::vector<MVPlayFabHelper::StatData>& /*items*/,
                       const std::function<void(bool)>& /*result*/) {}
};

class StatisticsThrower : public BaseStatisticsThrower {
public:
    /// The old leaderboard name of an item's name, or empty for one not in the table.
    static std::string LeaderboardName(const std::string& name);
    /// One update of the items whose names are in the table; result(true) on success.
    void Throw(const std::vector<MVPlayFabHelper::StatData>& items,
               const std::function<void(bool)>& result) override;
};

struct LocalStatDataForNotification {
    std::string statName;
    std::int32_t bestPosition = 0;
    std::int32_t currentPosition = 0;
    std::int32_t prevPosition = 0;
    bool isUpdatedBestPosition = false;
    bool isCheckedUpdateInRanking = false;

    /// A better position than the best marks an update and becomes the best; the current
    /// position moves to the previous one in every case.
    void UpdatePosition(std::int32_t position);
};

class LocalStatsStore : public Global::Singleton<LocalStatsStore> {
public:
    /// A new name starts with all three positions at `position`.
    void UpdatePosition(const std::string& name, std::int32_t position);
    LocalStatDataForNotification* GetStatData(const std::string& name);
    std::vector<LocalStatDataForNotification*> GetUpdatedBestPositionStst();
    std::vector<LocalStatDataForNotification>& datas() { return _datas; }

private:
    std::vector<LocalStatDataForNotification> _datas;
};

}  // namespace morvella
