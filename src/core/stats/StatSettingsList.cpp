/*
 * Searches the list from the front on every call and keeps no index, so a change to the list shows
 * in the next lookup and, among duplicates, the first entry wins.
 */
#include "core/stats/StatSettingsList.h"

#include "core/stats/StageStatSettings.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(StatSettingsList);
MV_REGISTER_ASSET(StatSettings);
MV_REGISTER_ASSET(StageStatSettings);

std::vector<std::string> StatSettingsList::GetStatNames(bool onlyEnabled) const {
    std::vector<std::string> names;
    for (const auto& settings : GetAll())
        if (!onlyEnabled || settings->enabled) names.push_back(settings->playFabStatName);
    return names;
}

std::shared_ptr<StatSettings> StatSettingsList::GetStatSettings(StatType statType) const {
    for (const auto& settings : GetAll())
        if (settings->statType == statType) return settings;
    return nullptr;
}

std::shared_ptr<StatSettings> StatSettingsList::GetStatSettings(std::string_view statName,
                                                                bool onlyEnabled) const {
    // The enabled test is part of the match, so a disabled entry does not hide a later enabled one
    // with the same name.
    for (const auto& settings : GetAll())
        if ((!onlyEnabled || settings->enabled) && settings->playFabStatName == statName) return settings;
    return nullptr;
}

}  // namespace morvella
