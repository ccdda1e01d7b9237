#pragma once
// The settings of a stage's mid-stage video break: one per level, else the game-wide
// fallback. The end of a run counts down towards the next break only for enabled settings.
//
//   {"type": "StageAdsSettings", "_isEnables": true, "_adsArea": {"min": 0.5, "max": 0.6},
//    "_adsCountRange": {"_min": 10, "_max": 20}}

#include "core/helpers/MinMax.h"
#include "core/helpers/MinMaxI.h"
#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class StageAdsSettings : public MVSettingsAsset {
public:
    bool isEnables() const { return _isEnables; }
    bool doForceShowAtFirstTime() const { return _doForceShowAtFirstTime; }
    /// The band of the fall's progress in which the break starts, both ends included.
    const MinMax& adsArea() const { return _adsArea; }
    /// Stages until the next break are drawn from it, the upper bound left out.
    const MinMaxI& adsCountRange() const { return _adsCountRange; }

    /// Enabled and `progress` inside the band.
    bool CheckTrigger(float progress) const { return _isEnables && _adsArea.Contains(progress); }

    void Reflect(engine::Reflector& r) override;

private:
    bool _isEnables = true;
    bool _doForceShowAtFirstTime = false;
    MinMax _adsArea{0.5f, 0.6f};
    MinMaxI _adsCountRange{10, 20};
};

}  // namespace morvella
