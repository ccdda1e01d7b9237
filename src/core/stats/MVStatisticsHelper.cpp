/*
 * Prepares save counters and name lists from the installed statistic settings.
 */
#include "core/stats/MVStatisticsHelper.h"

#include "core/settings/MVGameSettings.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const StatSettingsList* InstalledList() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->statSettingsList().get() : nullptr;
}

}  // namespace

MV_REGISTER_COMPONENT(MVStatisticsHelper);

void MVStatisticsHelper::InitilaizeSaveData(LocalStatDataList* statDataList) {
    InitilaizeSaveData(statDataList, InstalledList());
}

void MVStatisticsHelper::InitilaizeSaveData(LocalStatDataList* statDataList,
                                            const StatSettingsList* settings) {
    if (!statDataList || !settings) return;
    // AddStatType skips a statistic that is already present, so a saved counter of 7 stays 7 and
    // repeated calls change nothing. Counters of entries since disabled are not removed.
    for (const auto& entry : settings->GetAll())
        if (entry->enabled) statDataList->AddStatType(entry->statType, 0);
}

void MVStatisticsHelper::CreateStatNameList(std::vector<std::string>* list, bool onlyEnabled) {
    if (!list) return;
    // Clearing comes before the settings lookup, so without installed settings the caller gets an
    // empty list and not stale names.
    list->clear();
    const StatSettingsList* settings = InstalledList();
    if (!settings) return;
    for (const auto& entry : settings->GetAll())
        if (!onlyEnabled || entry->enabled) list->emplace_back(StatTypeName(entry->statType));
}

}  // namespace morvella
