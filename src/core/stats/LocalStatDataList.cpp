/*
 * Finds counters by a linear search and adds to them without ever creating one on the way.
 */
#include "core/stats/LocalStatDataList.h"

#include "core/helpers/Saturating.h"

namespace morvella {

void LocalStatDataList::AddStatType(StatType statType, std::int32_t value) {
    // Appending may move the vector's storage, so a pointer obtained from Get must not be kept
    // across this call.
    if (!Get(statType)) _list.emplace_back(statType, value);
}

LocalStatData* LocalStatDataList::Get(StatType statType) {
    for (LocalStatData& data : _list)
        if (data.statType == statType) return &data;
    return nullptr;
}

const LocalStatData* LocalStatDataList::Get(StatType statType) const {
    // Casting const away is harmless here, as the other overload only searches.
    return const_cast<LocalStatDataList*>(this)->Get(statType);
}

void LocalStatDataList::AddValue(StatType statType, std::int32_t value) {
    LocalStatData* data = Get(statType);
    if (!data) return;
    data->value = SaturatingAdd(data->value, value);
}

}  // namespace morvella
