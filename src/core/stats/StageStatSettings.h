#pragma once
// One stage's leaderboard: its backend statistic name ("Stage_001") and icon.
//
//   {"type": "StageStatSettings", "playFabStatName": "Stage_001"}

#include <memory>
#include <string>

#include "core/settings/MVSettingsAsset.h"
#include "engine/render/Render.h"

namespace morvella {

class StageStatSettings : public MVSettingsAsset {
public:
    std::string playFabStatName;
    std::shared_ptr<engine::Sprite> icon;

    void Reflect(engine::Reflector& r) override { r("playFabStatName", playFabStatName)("icon", icon); }
};

}  // namespace morvella
