/*
 * Checks how a device locale is turned into a game language, and how the static Localization
 * interface reads texts, numbers and language names from the dictionary loaded into it. The
 * dictionary is shared static state, so the test that uses it unloads it at its start and at its
 * end. Language arguments to that interface are plain column indices into each row.
 */
#include <gtest/gtest.h>

#include "core/localization/Localization.h"
#include "engine/input/InputInjector.h"
#include "support/Harness.h"

namespace morvella {
namespace {

TEST(Localization, DeviceLocalesMapToTheGamesLanguages) {
    struct Case {
        const char* locale;
        LanguageCode language;
    };
    // The language part decides, whatever separator, region, encoding or modifier follows it.
    // Chinese needs more: a script tag wins over the region, so zh-Hant-CN gives HANT, and without
    // a script the region chooses. A bare zh and unsupported languages fall back to ENG.
    const Case cases[] = {
        {"ja_JP.UTF-8", LanguageCode::JPN}, {"en_GB", LanguageCode::ENG},
        {"fr_CA", LanguageCode::FRA},       {"it", LanguageCode::ITA},
        {"de_AT@euro", LanguageCode::GER},  {"es-419", LanguageCode::SPA},
        {"pt_BR", LanguageCode::POR},       {"ru_RU.KOI8-R", LanguageCode::RUS},
        {"ko_KR", LanguageCode::KOR},       {"zh_CN", LanguageCode::HANS},
        {"zh_SG", LanguageCode::HANS},      {"zh-Hans", LanguageCode::HANS},
        {"zh_TW", LanguageCode::HANT},      {"zh_HK", LanguageCode::HANT},
        {"zh_MO", LanguageCode::HANT},      {"zh-Hant", LanguageCode::HANT},
        {"zh-Hant-CN", LanguageCode::HANT}, {"zh", LanguageCode::ENG},
        {"nl_NL", LanguageCode::ENG},       {"C", LanguageCode::ENG},
        {"POSIX", LanguageCode::ENG},       {"", LanguageCode::ENG},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::LanguageCodeFromLocale(c.locale), c.language) << c.locale;
}

TEST(Localization, TheSystemLanguageComesFromTheInputModule) {
    testing::Harness harness;
    // The language is worked out anew at each call, so a changed override shows at once within the
    // same harness.
    engine::InputInjector::OverrideSystemLanguage("ja");
    EXPECT_EQ(Localization::GetSystemLanguageCode(), LanguageCode::JPN);
    engine::InputInjector::OverrideSystemLanguage("zh_TW");
    EXPECT_EQ(Localization::GetSystemLanguageCode(), LanguageCode::HANT);
    engine::InputInjector::OverrideSystemLanguage("nl");
    EXPECT_EQ(Localization::GetSystemLanguageCode(), LanguageCode::ENG);
    engine::InputInjector::OverrideSystemLanguage("");
}

TEST(Localization, TheOlderInterfaceReadsTheActiveDictionary) {
    auto dictionary = std::make_shared<LocalizationDictionary>();
    dictionary->languageCountValue = 2;
    // Each row holds one text per language, column 0 English and column 1 Japanese, matching the
    // language count of 2.
    dictionary->rows = {
        {static_cast<std::int32_t>(LocalizationKey::LANGUAGE_NAME), {{"English"}, {"日本語"}}},
        {static_cast<std::int32_t>(LocalizationKey::INIT_NUMBER), {{"42"}, {""}}}};
    // Rows go in ascending signed key order, as in a compiled source; the enum's values need not
    // follow the order written above.
    std::sort(dictionary->rows.begin(), dictionary->rows.end(),
              [](auto& a, auto& b) { return a.key < b.key; });
    // Drops any dictionary left from earlier, so the next call shows that reading without one
    // throws.
    Localization::LoadDictionary(nullptr);
    EXPECT_THROW(Localization::GetText(LocalizationKey::INIT_NUMBER, 0), std::logic_error);

    Localization::LoadDictionary(dictionary);
    EXPECT_EQ(Localization::languageNames(), (std::vector<std::string>{"English", "日本語"}));
    // The name's column in the LANGUAGE_NAME row is the result; a name not found there gives 0,
    // the English column.
    EXPECT_EQ(Localization::GetLanguageCodeFromName("日本語"), 1);
    EXPECT_EQ(Localization::GetLanguageCodeFromName("Deutsch"), 0);
    EXPECT_EQ(Localization::GetInteger(LocalizationKey::INIT_NUMBER, 0), 42);
    EXPECT_EQ(Localization::GetInteger(LocalizationKey::INIT_NUMBER, 1, -1), -1) << "empty counts as missing";
    // A key without a row yields the unknown text, while a column past the last one, here 2 of 0
    // to 1, throws.
    EXPECT_EQ(Localization::GetText(LocalizationKey::EMPTY, 0).text, Localization::UnknownStr);
    EXPECT_THROW(Localization::GetText(LocalizationKey::INIT_NUMBER, 2), std::out_of_range);
    Localization::LoadDictionary(nullptr);
}

}  // namespace
}  // namespace morvella
