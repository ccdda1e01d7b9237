#pragma once
// The older static interface to the texts. The game uses only the device language
// (GetSystemLanguageCode); the rest is kept for the tools that once used it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization/LanguageCode.h"
#include "core/localization/LocalizationDictionary.h"
#include "core/localization/TMP_LanguageFontSet.h"

namespace morvella {

class Localization {
public:
    inline static const std::string UnknownStr = "???";

    /// The device's language: the system's preferred locales, else LC_ALL, LC_MESSAGES and
    /// LANG; a language the game does not speak (and Chinese without a script) is ENG.
    static LanguageCode GetSystemLanguageCode();
    /// "ja_JP.UTF-8" -> JPN, "zh_TW" and "zh-Hant" -> HANT, "zh_CN" and "zh-Hans" -> HANS,
    /// "zh", "nl_NL", "C" -> ENG.
    static LanguageCode LanguageCodeFromLocale(std::string_view locale);

    /// Makes `dictionary` the active one; the language names come from its LANGUAGE_NAME row.
    static void LoadDictionary(std::shared_ptr<LocalizationDictionary> dictionary);
    static bool hasDictionary() { return static_cast<bool>(State().dictionary); }
    static void EnsureLoadDictionary() {}
    static int languageCount() { return State().languageCount; }
    static const std::vector<std::string>& languageNames() { return State().languageNames; }

    /// Throws without a dictionary ("No dictionary is currently loaded") or for a language
    /// outside the count ("Language index out of range"); false without a non-empty text.
    static bool GetText(LocalizationKey key, int language, Translation& translation);
    static Translation GetText(LocalizationKey key, int language, const Translation& errorValue);
    static Translation GetText(LocalizationKey key, int language) {
        return GetText(key, language, {UnknownStr});
    }
    static int GetInteger(LocalizationKey key, int language, int errorValue = 0);
    static float GetFloat(LocalizationKey key, int language, float errorValue = 0);

    /// Per language a copy of its set's fonts, each with its own copy of the material.
    static void InitLanguageFonts(const std::vector<TMP_LanguageFontSet>& fontSets);
    /// Empty for a language beyond the count.
    static std::vector<TMP_LanguageFontData> GetLanguageFontData(int language);
    static void CheckLanguage(int language);
    /// The language's index among the names; 0 when absent.
    static int GetLanguageCodeFromName(std::string_view name);

private:
    struct Data {
        std::shared_ptr<LocalizationDictionary> dictionary;
        int languageCount = 0;
        std::vector<std::string> languageNames;
        std::vector<std::vector<TMP_LanguageFontData>> fonts;
    };
    static Data& State();
};

}  // namespace morvella
