#pragma once
// The local play counters of the save record, at most one per statistic, in the order they
// were added; they only grow. Saved as {"_list": [{"statType": n, "value": v}, ...]}.

#include <cstdint>
#include <vector>

#include "core/stats/LocalStatData.h"

namespace morvella {

class LocalStatDataList {
public:
    const std::vector<LocalStatData>& list() const { return _list; }

    /// Adds {statType, value} unless that statistic has a counter.
    void AddStatType(StatType statType, std::int32_t value);
    /// The statistic's counter, or null.
    LocalStatData* Get(StatType statType);
    const LocalStatData* Get(StatType statType) const;
    /// Adds to the statistic's counter (stopping at the largest 32-bit value); nothing without one.
    void AddValue(StatType statType, std::int32_t value);
    std::vector<LocalStatData> GetAll() const { return _list; }

    void Reflect(engine::Reflector& r) { r("_list", _list); }

private:
    std::vector<LocalStatData> _list;
};

}  // namespace morvella
