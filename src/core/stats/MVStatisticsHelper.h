#pragma once
// Statistics helpers with no state of their own; the component exists so the global scene
// can hold it like the other managers.

#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "core/stats/LocalStatDataList.h"
#include "core/stats/StatSettingsList.h"

namespace morvella {

class MVStatisticsHelper : public Global::Singleton<MVStatisticsHelper> {
public:
    /// Gives every enabled statistic of MVGameSettings::main()'s list a counter of 0 unless it
    /// has one; touches nothing but the counters; nothing for null.
    static void InitilaizeSaveData(LocalStatDataList* statDataList);
    static void InitilaizeSaveData(LocalStatDataList* statDataList, const StatSettingsList* settings);
    /// Empties `list` and appends the statistic name ("PeopleConnected") of every (enabled) entry.
    static void CreateStatNameList(std::vector<std::string>* list, bool onlyEnabled);
};

}  // namespace morvella
