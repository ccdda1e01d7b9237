#pragma once
// One tracked play statistic: whether it is counted, its backend name (also its
// leaderboard's), its leaderboard icon, its display name and the template of its column and
// notice ticket.
//
//   {"type": "StatSettings", "statType": 0, "playFabStatName": "PeopleConnected",
//    "displayNameLocalizationKey": "LEADERBOARD_TITLE_01"}

#include <memory>
#include <string>

#include "core/localization/LocalizationKey.h"
#include "core/settings/MVSettingsAsset.h"
#include "core/stats/StatType.h"
#include "engine/render/Render.h"
#include "engine/scene/Template.h"

namespace morvella {

class StatSettings : public MVSettingsAsset {
public:
    bool enabled = true;
    StatType statType = StatType::PeopleConnected;
    std::string playFabStatName;
    std::shared_ptr<engine::Sprite> whiteIcon;
    LocalizationKey displayNameLocalizationKey{};
    std::shared_ptr<engine::Template> displayUITemplate;

    void Reflect(engine::Reflector& r) override {
        r("enabled", enabled)("statType", statType)("playFabStatName", playFabStatName)(
            "whiteIcon", whiteIcon)("displayNameLocalizationKey", displayNameLocalizationKey)(
            "displayUITemplate", displayUITemplate);
    }
};

}  // namespace morvella
