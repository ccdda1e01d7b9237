/*
 * Maps locale names to game languages and serves texts, numbers and fonts from one shared static
 * state. LoadDictionary comes first: it sets the language count that the text getters check
 * against and that InitLanguageFonts uses to size its table. The number getters build on GetText
 * and fall back to the caller's value when the text is missing or does not parse.
 */
#include "core/localization/Localization.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "engine/input/Input.h"

namespace morvella {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// which bytes of UTF-8 text can be.
std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// The language part of a locale ("ja" of "ja_JP.UTF-8"); empty for "C" and "POSIX".
std::string LanguageOf(std::string_view locale) {
    std::string language;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The minimum of two letters drops "C"; "posix" needs its own test.
    return language.size() >= 2 && language != "posix" ? language : std::string();
}

// The first variable that is set and not empty wins, so an empty LC_ALL does not hide LANG.
std::string FromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

// Built on first use, so it does not depend on the order in which static objects are initialized.
Localization::Data& Localization::State() {
    static Data data;
    return data;
}

// Cuts the encoding and modifier, then splits at "_" and "-" in lower case: "zh_Hant_TW.UTF-8"
// becomes "zh", "hant", "tw" and gives HANT.
LanguageCode Localization::LanguageCodeFromLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // With `<=`, an empty locale still yields one empty part, which parts.front() below relies on.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& language = parts.front();
    if (language == "en") return LanguageCode::ENG;
    if (language == "ja") return LanguageCode::JPN;
    if (language == "fr") return LanguageCode::FRA;
    if (language == "it") return LanguageCode::ITA;
    if (language == "de") return LanguageCode::GER;
    if (language == "es") return LanguageCode::SPA;
    if (language == "pt") return LanguageCode::POR;
    if (language == "ru") return LanguageCode::RUS;
    if (language == "ko") return LanguageCode::KOR;
    if (language == "zh") {
        // The script decides; without one, the region.
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "hans") return LanguageCode::HANS;
            if (parts[i] == "hant") return LanguageCode::HANT;
        }
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "cn" || parts[i] == "sg") return LanguageCode::HANS;
            if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return LanguageCode::HANT;
        }
    }
    return LanguageCode::ENG;
}

LanguageCode Localization::GetSystemLanguageCode() {
    // The engine's choice of language (which a test may override), with the region or script
    // of the preferred locale that names it.
    const std::string language = engine::Input::systemLanguage();
    bool anyNamed = false;
    // Only the first locale that names a language counts. If it agrees with the engine, its region
    // or script is used, so "zh" with "zh_TW" gives HANT; if it differs, the engine's language
    // wins.
    for (const std::string& locale : engine::Input::preferredLocales()) {
        std::string named = LanguageOf(locale);
        if (named.empty()) continue;
        anyNamed = true;
        if (named == language) return LanguageCodeFromLocale(locale);
        break;
    }
    // A plain "en" with no locale naming a language is not taken as an answer yet; the environment
    // is asked first.
    if (anyNamed || language != "en") return LanguageCodeFromLocale(language);
    const std::string fallback = FromEnvironment();
    return fallback.empty() ? LanguageCode::ENG : LanguageCodeFromLocale(fallback);
}

// A null dictionary unloads the current one: the count becomes 0 and the names are emptied. The
// font table is not rebuilt here; InitLanguageFonts does that.
void Localization::LoadDictionary(std::shared_ptr<LocalizationDictionary> dictionary) {
    Data& data = State();
    data.dictionary = std::move(dictionary);
    data.languageCount = data.dictionary ? data.dictionary->languageCountValue : 0;
    data.languageNames.assign(static_cast<size_t>(std::max(data.languageCount, 0)), std::string());
    const std::vector<Translation>* names =
        data.dictionary ? data.dictionary->TryGetValue(LocalizationKey::LANGUAGE_NAME) : nullptr;
    // Stops at the shorter of count and row, so languages without an entry keep an empty name.
    for (int i = 0; names && i < data.languageCount && i < static_cast<int>(names->size()); ++i)
        data.languageNames[static_cast<size_t>(i)] = (*names)[static_cast<size_t>(i)].text;
}

void Localization::CheckLanguage(int language) {
    if (language < 0 || language >= State().languageCount)
        throw std::out_of_range("Language index out of range");
}

// Without a usable text, `translation` keeps what the caller put in it.
bool Localization::GetText(LocalizationKey key, int language, Translation& translation) {
    const Data& data = State();
    if (!data.dictionary) throw std::logic_error("No dictionary is currently loaded");
    CheckLanguage(language);
    const std::vector<Translation>* row = data.dictionary->TryGetValue(key);
    // A row may hold fewer translations than the language count, so the index is checked against
    // the row as well.
    if (!row || language >= static_cast<int>(row->size())) return false;
    const Translation& found = (*row)[static_cast<size_t>(language)];
    if (Translation::IsNullOrEmpty(&found)) return false;
    translation = found;
    return true;
}

// The fallback covers missing or empty texts only; the exceptions for no dictionary or a bad
// language still pass through.
Translation Localization::GetText(LocalizationKey key, int language, const Translation& errorValue) {
    Translation found;
    return GetText(key, language, found) ? found : errorValue;
}

int Localization::GetInteger(LocalizationKey key, int language, int errorValue) {
    Translation found;
    // Outside the try block, so exceptions from GetText reach the caller instead of becoming the
    // error value.
    if (!GetText(key, language, found)) return errorValue;
    try {
        size_t used = 0;
        int value = std::stoi(found.text, &used);
        // The whole text must be the number: "12px" stops after 2 of 4 characters and gives the
        // error value. Text without a number and values too large for int throw and end there too.
        return used == found.text.size() ? value : errorValue;
    } catch (const std::exception&) {
        return errorValue;
    }
}

float Localization::GetFloat(LocalizationKey key, int language, float errorValue) {
    Translation found;
    if (!GetText(key, language, found)) return errorValue;
    try {
        size_t used = 0;
        float value = std::stof(found.text, &used);
        // As with integers, trailing characters reject the text: "1.5x" gives the error value, not
        // 1.5.
        return used == found.text.size() ? value : errorValue;
    } catch (const std::exception&) {
        return errorValue;
    }
}

// Replaces the whole table. Before a dictionary is loaded the count is 0, so the table comes out
// empty.
void Localization::InitLanguageFonts(const std::vector<TMP_LanguageFontSet>& fontSets) {
    Data& data = State();
    data.fonts.assign(static_cast<size_t>(std::max(data.languageCount, 0)), {});
    for (int language = 0; language < data.languageCount; ++language) {
        for (const TMP_LanguageFontSet& set : fontSets) {
            if (!set.Lists(static_cast<LanguageCode>(language))) continue;
            // Taken by value, so putting the cloned material into the entry leaves the set's own
            // entry as it was.
            for (TMP_LanguageFontData entry : set.lang_sets) {
                if (entry.mat) entry.mat = entry.mat->Clone();
                data.fonts[static_cast<size_t>(language)].push_back(std::move(entry));
            }
            // The first set that lists the language wins; later ones are not merged in.
            break;
        }
    }
}

std::vector<TMP_LanguageFontData> Localization::GetLanguageFontData(int language) {
    const Data& data = State();
    if (language < 0 || language >= static_cast<int>(data.fonts.size())) return {};
    return data.fonts[static_cast<size_t>(language)];
}

// Compares exactly, including case. As 0 is also a valid index, the caller cannot tell an unknown
// name from the first language.
int Localization::GetLanguageCodeFromName(std::string_view name) {
    const auto& names = State().languageNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return 0;
}

}  // namespace morvella
