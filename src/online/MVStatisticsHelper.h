#pragma once
// Statistics helpers with no state of their own; the component exists so the global scene
// can hold it like the other managers.

#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "online/LocalStatDataList.h"
#include "online/StatSettingsList.h"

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
