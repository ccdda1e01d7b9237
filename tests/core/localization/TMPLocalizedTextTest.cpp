/*
 * Checks when a TMPLocalizedText writes text, font and material into the Text beside it, and what
 * it writes. The label takes its text from the main provider's dictionary by key and language, and
 * its font from the set that lists the language, by role. The fixture builds such a provider and
 * makes it the main one for each test. Labels are configured while inactive, because waking is
 * what first applies them. After a language change, the provider refreshes the labels that are
 * already awake.
 */
#include <gtest/gtest.h>

#include "core/localization/LocalizationProvider.h"
#include "core/localization/TMPLocalizedText.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::FontAsset;
using engine::Material;

// Fonts are compared by pointer in the tests; the name only helps to tell them apart.
std::shared_ptr<FontAsset> Font(const std::string& name) {
    auto font = std::make_shared<FontAsset>();
    font->set_name(name);
    return font;
}

// A provider with a Latin set (ENG) and a Japanese set (JPN) of two roles each; FRA has no set.
class TMPLocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto dictionary = std::make_shared<LocalizationDictionary>();
        // Two columns, ENG then JPN. FRA lies beyond them, which the font test uses as a language
        // with neither texts nor fonts.
        dictionary->languageCountValue = 2;
        auto row = [&](LocalizationKey key, std::string eng, std::string jpn) {
            dictionary->rows.push_back(
                {static_cast<std::int32_t>(key), {{std::move(eng)}, {std::move(jpn)}}});
        };
        row(LocalizationKey::BUTTON_OK, "OK", "");
        row(LocalizationKey::LEADERBOARD_RANK, "Rank {0}", "{0}位");
        // Texts with unclosed braces, which insertion must leave as they are.
        row(LocalizationKey::BUTTON_YES, "50% {off", "{");
        // Holds {1} only, while insertion fills {0}, so the placeholder has to survive.
        row(LocalizationKey::BUTTON_NO, "No {1}", "いいえ {1}");
        std::sort(dictionary->rows.begin(), dictionary->rows.end(),
                  [](const auto& a, const auto& b) { return a.key < b.key; });

        auto settings = std::make_shared<LocalizationSettings>();
        // Position in the list is the role: the first entry serves the default role UI, the second
        // UI_DropShadow. A third role has no entry in either set.
        settings->localizationFonts.push_back(
            {"latin", {{latin, latinMat}, {latinBold, latinMat}}, {LanguageCode::ENG}});
        settings->localizationFonts.push_back(
            {"japanese", {{japanese, japaneseMat}, {japaneseBold, japaneseMat}}, {LanguageCode::JPN}});

        provider = std::make_shared<LocalizationProvider>();
        provider->set_mainDictionary(dictionary);
        provider->set_localizationSettings(settings);
        // The main provider is static, so TearDown has to clear it or the next test would start
        // with this one.
        LocalizationProvider::set_main(provider);
    }
    void TearDown() override { LocalizationProvider::set_main(nullptr); }

    /// A label (text + localized text) with the key; `setup` runs before the object wakes.
    TMPLocalizedText* Label(LocalizationKey key, const std::function<void(TMPLocalizedText&)>& setup = {},
                            bool active = true) {
        engine::SceneObject* o = engine::SceneObject::Create("Label");
        // Switched off before the components are added, so that adding them does not wake the
        // label and setup can still change its switches. The final SetActive wakes it, unless the
        // caller asked for an inactive label.
        o->SetActive(false);
        o->AddComponent<engine::Text>();
        auto* label = o->AddComponent<TMPLocalizedText>();
        label->SetLocalizationKey(key);  // no target yet: stores the key only
        if (setup) setup(*label);
        o->SetActive(active);
        return label;
    }

    // Declared first, so the engine is up before the other members are made and is torn down after
    // them.
    testing::Harness harness;
    std::shared_ptr<FontAsset> latin = Font("Latin"), latinBold = Font("LatinBold");
    std::shared_ptr<FontAsset> japanese = Font("Japanese"), japaneseBold = Font("JapaneseBold");
    std::shared_ptr<Material> latinMat = std::make_shared<Material>(),
                              japaneseMat = std::make_shared<Material>();
    std::shared_ptr<LocalizationProvider> provider;
};

TEST_F(TMPLocalizedTextTest, LabelsShowTheirKeyInTheCurrentLanguage) {
    struct Case {
        const char* name;
        LanguageCode language;
        LocalizationKey key;
        std::function<void(TMPLocalizedText&)> setup;
        const char* text;
        const char* logLine;  // nullptr: no line at all
    };
    // Makes a setup that turns insertion on with the given value, which then replaces {0} in the
    // text.
    auto insert = [](const char* value) {
        return [value](TMPLocalizedText& t) {
            t.set_enableInsertion(true);
            t.set_insertionText(value);
        };
    };
    // A missing row logs the key's name, or its number when the key has no name, as with the
    // default key 0. Insertion runs before the format rule: "Rank {0}" becomes "Rank 12", and the
    // rule "[{0}]" then wraps that into "[Rank 12]".
    const Case cases[] = {
        {"English text", LanguageCode::ENG, LocalizationKey::BUTTON_OK, {}, "OK", nullptr},
        {"empty Japanese text", LanguageCode::JPN, LocalizationKey::BUTTON_OK, {}, "???", nullptr},
        {"missing row",
         LanguageCode::ENG,
         LocalizationKey::BUTTON_CANCEL,
         {},
         "???",
         "Localization key BUTTON_CANCEL is not exist."},
        {"no key", LanguageCode::ENG, LocalizationKey{}, {}, "???", "Localization key 0 is not exist."},
        {"insertion", LanguageCode::ENG, LocalizationKey::LEADERBOARD_RANK, insert("12"), "Rank 12", nullptr},
        {"insertion in Japanese", LanguageCode::JPN, LocalizationKey::LEADERBOARD_RANK, insert("3"), "3位",
         nullptr},
        {"insertion then format", LanguageCode::ENG, LocalizationKey::LEADERBOARD_RANK,
         [&](TMPLocalizedText& t) {
             // Builds the insertion setup and runs it at once on this label, so both features are
             // on together.
             insert("12")(t);
             t.set_enableFormat(true);
             t.set_formatRule("[{0}]");
         },
         "[Rank 12]", nullptr},
        {"stray brace stays", LanguageCode::ENG, LocalizationKey::BUTTON_YES, insert("x"), "50% {off",
         nullptr},
        {"lone brace stays", LanguageCode::JPN, LocalizationKey::BUTTON_YES, insert("x"), "{", nullptr},
        {"unknown placeholder stays", LanguageCode::ENG, LocalizationKey::BUTTON_NO, insert("x"), "No {1}",
         nullptr},
    };
    for (const Case& c : cases) {
        // The language must be set before the label exists, since the label applies itself as it
        // wakes. Clearing the log in between leaves just the lines of this label to be counted.
        provider->set_language(c.language);
        harness.log().Clear();
        TMPLocalizedText* label = Label(c.key, c.setup);
        EXPECT_EQ(label->target()->text(), c.text) << c.name;
        if (c.logLine) {
            EXPECT_EQ(harness.log().Count(c.logLine), 1) << c.name;
        } else {
            // Cases without a log line must be silent from warning level upwards, not merely lack
            // one particular message.
            EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0) << c.name;
        }
        EXPECT_EQ(label->target()->font(), c.language == LanguageCode::JPN ? japanese : latin) << c.name;
    }
}

TEST_F(TMPLocalizedTextTest, AppliesOnEnableAtStartAndWhenKeyOrRoleIsSet) {
    TMPLocalizedText* onEnable = Label(LocalizationKey::BUTTON_OK);
    // Skips the apply on waking, so its text stays empty until the first frame runs.
    TMPLocalizedText* onStartOnly = Label(LocalizationKey::BUTTON_OK, [](TMPLocalizedText& t) {
        t.set_applyOnEnable(false);
        t.set_applyOnStart(true);
    });
    TMPLocalizedText* never =
        Label(LocalizationKey::BUTTON_OK, [](TMPLocalizedText& t) { t.set_applyOnEnable(false); });
    EXPECT_EQ(onEnable->target()->text(), "OK");
    EXPECT_EQ(onStartOnly->target()->text(), "");
    // Runs one frame, in which applyOnStart takes effect; the label with both switches off must
    // stay untouched by it.
    harness.Step();
    EXPECT_EQ(onStartOnly->target()->text(), "OK") << "applied at its first frame";
    EXPECT_EQ(never->target()->text(), "");

    // The two switches govern only the automatic moments. An explicit set applies regardless, and
    // as insertion is off, {0} is shown as written.
    never->SetLocalizationKey(LocalizationKey::LEADERBOARD_RANK);
    EXPECT_EQ(never->target()->text(), "Rank {0}") << "setting the key applies at once";
    never->SetFontType(LanguageFontTypes::UI_DropShadow);
    EXPECT_EQ(never->target()->font(), latinBold);

    // The new key is still stored, so a later apply with a provider present could use it; only the
    // shown text stays behind.
    LocalizationProvider::set_main(nullptr);
    never->SetLocalizationKey(LocalizationKey::BUTTON_OK);
    EXPECT_EQ(never->target()->text(), "Rank {0}") << "without a provider nothing is applied";
    EXPECT_EQ(never->localizationKey(), LocalizationKey::BUTTON_OK);
}

TEST_F(TMPLocalizedTextTest, ALanguageWithoutItsFontKeepsTheLabelsFont) {
    // The missing fonts and texts below log errors on purpose, so the harness is told to expect
    // them.
    harness.ExpectErrors("is not exist.");
    TMPLocalizedText* label = Label(LocalizationKey::LEADERBOARD_RANK);
    // Both must be in place first, or the later checks that they are kept would prove nothing.
    ASSERT_EQ(label->target()->font(), latin);
    ASSERT_EQ(label->target()->material(), latinMat);

    provider->set_language(LanguageCode::FRA);  // no set lists it, and the dictionary has no French
    label->ApplySelf();
    // Font and material are kept together when the set is missing, and the log names the role that
    // was asked for.
    EXPECT_EQ(label->target()->font(), latin);
    EXPECT_EQ(label->target()->material(), latinMat);
    EXPECT_EQ(harness.log().Count("Language Font Type UI is not exist."), 1);

    provider->set_language(LanguageCode::JPN);
    // This is the first apply since the switch to JPN, so the font being kept is still the Latin
    // one, even though the text turns Japanese. Text and font are resolved independently of each
    // other.
    label->SetFontType(LanguageFontTypes::UI_Chapter);  // the Japanese set has two roles only
    EXPECT_EQ(label->target()->font(), latin);
    EXPECT_EQ(harness.log().Count("Language Font Type UI_Chapter is not exist."), 1);
    EXPECT_EQ(label->target()->text(), "{0}位") << "the text still follows the language";
}

TEST_F(TMPLocalizedTextTest, ChangingTheLanguageRefreshesFontsEverywhereAndKeepsCodeSetTexts) {
    TMPLocalizedText* plain = Label(LocalizationKey::LEADERBOARD_RANK);
    // Its own applies set the text but neither font nor material, which makes it the label that
    // shows a language change overriding those switches.
    TMPLocalizedText* fontLocked = Label(LocalizationKey::LEADERBOARD_RANK, [](TMPLocalizedText& t) {
        t.set_overrideFont(false);
        t.set_overrideMaterial(false);
    });
    // With overrideText off the key is ignored for the text, so game code owns what is shown while
    // the font still follows the language.
    TMPLocalizedText* codeText =
        Label(LocalizationKey::LEADERBOARD_RANK, [](TMPLocalizedText& t) { t.set_overrideText(false); });
    codeText->target()->set_text("Score 120");
    TMPLocalizedText* noKey =
        Label(LocalizationKey{}, [](TMPLocalizedText& t) { t.set_applyOnEnable(false); });
    noKey->target()->set_text("12:30");
    // Never woken so far, so the refresh passes it by and it has to catch up by itself later.
    TMPLocalizedText* hidden = Label(LocalizationKey::LEADERBOARD_RANK, {}, false);
    ASSERT_EQ(fontLocked->target()->font(), nullptr) << "its own switch kept the font off";

    // Setting the language and refreshing the labels are separate steps; the refresh reads the
    // language set just before.
    provider->set_language(LanguageCode::JPN);
    provider->UpdateAllLocalizaleInLoadedScenes();

    EXPECT_EQ(plain->target()->text(), "{0}位");
    EXPECT_EQ(plain->target()->font(), japanese);
    EXPECT_EQ(fontLocked->target()->font(), japanese)
        << "a language change sets the font whatever the switch";
    EXPECT_EQ(fontLocked->target()->material(), japaneseMat);
    EXPECT_EQ(codeText->target()->text(), "Score 120");
    EXPECT_EQ(codeText->target()->font(), japanese);
    EXPECT_EQ(noKey->target()->text(), "12:30") << "never turns into ???";
    EXPECT_EQ(noKey->target()->font(), japanese);
    // The Text is fetched through the object because the label gets its target only when it wakes.
    EXPECT_EQ(hidden->sceneObject()->GetComponent<engine::Text>()->text(), "") << "not woken yet";

    hidden->sceneObject()->SetActive(true);
    EXPECT_EQ(hidden->target()->text(), "{0}位") << "an inactive label shows the new language once enabled";
    EXPECT_EQ(hidden->target()->font(), japanese);
    // Also covers the label without a key: refreshing its font must not look up the key and log it
    // as missing.
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace morvella
