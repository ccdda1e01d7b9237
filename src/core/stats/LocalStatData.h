#pragma once
// One local play counter of the save record: {"statType": n, "value": v}.

#include <cstdint>

#include "core/stats/StatType.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

struct LocalStatData {
    StatType statType = StatType::PeopleConnected;
    std::int32_t value = 0;

    LocalStatData() = default;
    LocalStatData(StatType statType, std::int32_t value) : statType(statType), value(value) {}

    void Reflect(engine::Reflector& r) { r("statType", statType)("value", value); }
};

}  // namespace morvella
