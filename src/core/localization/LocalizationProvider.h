#pragma once
// Texts and fonts in the current language: joins the dictionary and the font sets and keeps
// the current language (a plain value; changing it refreshes nothing by itself). The one in
// use is `main`, installed by GameSettingsSetter at start; the save data sets its language.
//
//   {"type": "LocalizationProvider", "_language": 0,
//    "_mainDictionary": "localization/LocalizationDictionary",
//    "_localizationSettings": "localization/LocalizationSettings"}

#include <memory>
#include <string>
#include <vector>

#include "core/localization/LanguageCode.h"
#include "core/localization/LanguageFontTypes.h"
#include "core/localization/LocalizationDictionary.h"
#include "core/localization/LocalizationKey.h"
#include "core/localization/LocalizationSettings.h"
#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/Scene.h"

namespace morvella {

class LocalizationProvider : public MVSettingsAsset {
public:
    inline static const std::string kUnknownText = "???";

    static LocalizationProvider* main() { return Main().get(); }
    static void set_main(std::shared_ptr<LocalizationProvider> provider) { Main() = std::move(provider); }

    LanguageCode language() const { return _language; }
    void set_language(LanguageCode language) { _language = language; }
    const std::shared_ptr<LocalizationDictionary>& mainDictionary() const { return _mainDictionary; }
    void set_mainDictionary(std::shared_ptr<LocalizationDictionary> d) { _mainDictionary = std::move(d); }
    const std::shared_ptr<LocalizationSettings>& localizationSettings() const {
        return _localizationSettings;
    }
    void set_localizationSettings(std::shared_ptr<LocalizationSettings> s) {
        _localizationSettings = std::move(s);
    }

    /// `text` starts as "???". False without the dictionary or the font settings, without a row
    /// for the key or without the language's entry in it; otherwise the entry's text (which may
    /// be empty) and true.
    bool TryGetText(LocalizationKey key, LanguageCode language, std::string& text) const;
    bool TryGetText(LocalizationKey key, std::string& text) const { return TryGetText(key, _language, text); }
    /// `data` starts empty. False without the dictionary or the font settings, when no set
    /// lists the language, or when its first set has no entry for the role.
    bool TryGetLanguageFontData(LanguageCode language, LanguageFontTypes fontType,
                                TMP_LanguageFontData& data) const;
    bool TryGetLanguageFontData(LanguageFontTypes fontType, TMP_LanguageFontData& data) const {
        return TryGetLanguageFontData(_language, fontType, data);
    }

    /// Re-applies every localized element under the active objects of every loaded scene:
    /// fonts and materials always, texts where the element takes its text from its key.
    void UpdateAllLocalizaleInLoadedScenes();

    void Reflect(engine::Reflector& r) override {
        r("_language", _language)("_mainDictionary", _mainDictionary)("_localizationSettings",
                                                                      _localizationSettings);
    }

private:
    // Never destroyed, so nothing it holds outlives the engine's own statics at exit.
    static std::shared_ptr<LocalizationProvider>& Main();

    LanguageCode _language = LanguageCode::ENG;
    std::shared_ptr<LocalizationDictionary> _mainDictionary;
    std::shared_ptr<LocalizationSettings> _localizationSettings;
};

}  // namespace morvella
