#pragma once
// The font sets of every language. The first set (in order) that lists a language is that
// language's.
//
//   {"type": "LocalizationSettings", "localizationFonts": [
//     {"lang_codes": [1], "lang_sets": [{"font": "fonts/NotoSansCJK-JP", "mat": "..."}, ...]}]}

#include <vector>

#include "core/localization/TMP_LanguageFontSet.h"
#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class LocalizationSettings : public MVSettingsAsset {
public:
    std::vector<TMP_LanguageFontSet> localizationFonts;

    /// The first set that lists `language`, or null.
    const TMP_LanguageFontSet* FindSet(LanguageCode language) const {
        for (const TMP_LanguageFontSet& set : localizationFonts)
            if (set.Lists(language)) return &set;
        return nullptr;
    }

    void Reflect(engine::Reflector& r) override { r("localizationFonts", localizationFonts); }
};

}  // namespace morvella
