#pragma once
// One kind of score: its receipt section, the points of one occurrence (negative costs), the
// receipt line's text, the money burst and the number shown where it happened, and the play
// statistic it feeds. The score dictionary maps score keys to these.
//
//   {"type": "ScoreData", "scoreName": "Farmer Attach", "scoreType": 0, "score": 100,
//    "localizationKey": "RECEIPT_CONNECTED_FARMERS", "emittedEffect": 1, "popupEffectType": 1,
//    "statType": 0}

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/localization/LocalizationKey.h"
#include "core/settings/MVSettingsAsset.h"
#include "core/stats/StatType.h"
#include "stage/scoring/ParticleEffectType.h"
#include "stage/scoring/PopupEffectType.h"

namespace morvella {

class ScoreData : public MVSettingsAsset {
public:
    /// The receipt section.
    enum class ScoreType : std::int32_t { Attach = 0, Eaten = 1, Item = 2, Other = 3 };

    /// The score dictionary's first entry under `key` (MVGameSettings::main's); null when the
    /// key is absent, the entry is no score, or no dictionary is installed.
    static std::shared_ptr<ScoreData> Find(std::string_view key);

    void Reflect(engine::Reflector& r) override;

    /// The authored name; lookups go by the dictionary's key.
    std::string scoreName;
    ScoreType scoreType = ScoreType::Attach;
    std::int32_t score = 0;
    LocalizationKey localizationKey{};
    ParticleEffectType emittedEffect = ParticleEffectType::None;
    PopupEffectType popupEffectType = PopupEffectType::None;
    StatType statType = StatType::None;
};

}  // namespace morvella
