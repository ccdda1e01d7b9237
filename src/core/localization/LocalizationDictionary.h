#pragma once
// The texts of every key: one row per key with one translation per language (indexed by
// LanguageCode), rows sorted ascending by key as signed integers. The asset is compiled from
// assets/localization/texts by tools/; a lookup is one binary search.
//
//   {"type": "LocalizationDictionary", "languageCountValue": 11,
//    "rows": [{"key": -821649444, "translations": [{"text": "OK"}, ...]}, ...]}

#include <cstdint>
#include <vector>

#include "core/localization/LocalizationKey.h"
#include "core/localization/Translation.h"
#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class LocalizationDictionary : public MVSettingsAsset {
public:
    struct Row {
        std::int32_t key = 0;
        std::vector<Translation> translations;

        void Reflect(engine::Reflector& r) { r("key", key)("translations", translations); }
    };

    int languageCountValue = 0;
    std::vector<Row> rows;

    /// The row's translations, or null when no row has the key.
    const std::vector<Translation>* TryGetValue(LocalizationKey key) const;
    bool TryGetValue(LocalizationKey key, const std::vector<Translation>*& translations) const {
        translations = TryGetValue(key);
        return translations != nullptr;
    }
    /// Throws "Language index out of range" outside [0, languageCountValue).
    void CheckLanguage(int language) const;

    void Reflect(engine::Reflector& r) override { r("languageCountValue", languageCountValue)("rows", rows); }
    /// Rows out of order make keys unfindable: a file with them is reported.
    void Read(const nlohmann::json& json, engine::ReadContext& context) override;
};

}  // namespace morvella
