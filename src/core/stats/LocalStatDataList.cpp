#include "core/stats/LocalStatDataList.h"

#include <algorithm>
#include <limits>

namespace morvella {

void LocalStatDataList::AddStatType(StatType statType, std::int32_t value) {
    if (!Get(statType)) _list.emplace_back(statType, value);
}

LocalStatData* LocalStatDataList::Get(StatType statType) {
    for (LocalStatData& data : _list)
        if (data.statType == statType) return &data;
    return nullptr;
}

const LocalStatData* LocalStatDataList::Get(StatType statType) const {
    return const_cast<LocalStatDataList*>(this)->Get(statType);
}

void LocalStatDataList::AddValue(StatType statType, std::int32_t value) {
    LocalStatData* data = Get(statType);
    if (!data) return;
    const std::int64_t sum = static_cast<std::int64_t>(data->value) + value;
    data->value = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace morvella
