#pragma once
// The tracked statistics in list order, disabled ones included; the order fixes the index of
// every per-statistic rank record and query result.
//
//   {"type": "StatSettingsList", "_list": {"items": [{"value": "settings/online/stats/PeopleConnected"}, ...]}}

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/ReorderableObjectList.h"
#include "core/settings/MVSettingsAsset.h"
#include "core/stats/StatSettings.h"

namespace morvella {

class StatSettingsList : public MVSettingsAsset {
public:
    const ReorderableObjectList& list() const { return _list; }
    ReorderableObjectList& list() { return _list; }
    /// The entries that load as StatSettings, in order.
    std::vector<std::shared_ptr<StatSettings>> GetAll() const { return _list.GetAll<StatSettings>(); }

    /// Every entry's backend name in order (only the enabled ones' when asked).
    std::vector<std::string> GetStatNames(bool onlyEnabled) const;
    /// The first entry of that statistic, or null.
    std::shared_ptr<StatSettings> GetStatSettings(StatType statType) const;
    /// The first entry (among the enabled ones when asked) with that backend name, or null.
    std::shared_ptr<StatSettings> GetStatSettings(std::string_view statName, bool onlyEnabled) const;

    void Reflect(engine::Reflector& r) override { r("_list", _list); }

private:
    ReorderableObjectList _list;
};

}  // namespace morvella
