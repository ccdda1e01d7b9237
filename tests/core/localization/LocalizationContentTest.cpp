/*
 * Checks the game's real localization assets against the fonts that must draw them. The fixture
 * loads the provider and makes it the main one for each test. One test opens the font files with
 * SDL_ttf and looks up each character of every text; the other renders sample labels once per
 * language, checks their fonts and pixels, and saves a picture. Both walk the languages by casting
 * indices below kLanguageCount to LanguageCode.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/localization/LocalizationProvider.h"
#include "core/localization/TMPLocalizedText.h"
#include "engine/render/Render.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Decodes UTF-8. The lead byte gives the number of continuation bytes and, masked, the top bits;
// each continuation byte adds six more. For C3 A9, extra is 1, C3 & 1F is 3, and (3 << 6) | 29
// gives U+00E9. The input must be well formed, as nothing is validated; the bound on i + k only
// keeps a sequence cut off at the end from reading past the text.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

class LocalizationContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        provider = engine::Assets::Get<LocalizationProvider>("localization/LocalizationProvider");
        ASSERT_NE(provider, nullptr);
        // One row per key: a key added in code without a row in the asset, or the reverse, stops
        // each test here.
        ASSERT_EQ(provider->mainDictionary()->rows.size(), AllLocalizationKeys().size());
        LocalizationProvider::set_main(provider);
    }
    // The main provider is shared by the whole process, so it is cleared before the fixture drops
    // its own pointer.
    void TearDown() override { LocalizationProvider::set_main(nullptr); }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    std::shared_ptr<LocalizationProvider> provider;
};

TEST_F(LocalizationContentTest, EveryTextHasAllItsGlyphsInItsLanguagesThreeFonts) {
    ASSERT_EQ(TTF_Init(), 0);
    // Fonts are cached by file and face index, since languages and roles may share one and
    // reopening it for each would be wasted work.
    std::map<std::pair<std::string, int>, TTF_Font*> opened;
    for (int language = 0; language < kLanguageCount; ++language) {
        const auto code = static_cast<LanguageCode>(language);
        for (int role = 0; role < 3; ++role) {
            TMP_LanguageFontData data;
            ASSERT_TRUE(provider->TryGetLanguageFontData(code, static_cast<LanguageFontTypes>(role), data))
                << LanguageCodeName(code) << " role " << role;
            ASSERT_NE(data.font, nullptr);
            ASSERT_NE(data.mat, nullptr);
            auto key = std::make_pair(data.font->ResolvedFile(false), data.font->faceIndex());
            // A reference to the map's slot, null on first use, so the font opened below is stored
            // in the cache as well.
            TTF_Font*& font = opened[key];
            if (!font) font = TTF_OpenFontIndex(key.first.c_str(), 16, key.second);
            ASSERT_NE(font, nullptr) << key.first;

            int missing = 0;
            for (const auto& entry : AllLocalizationKeys()) {
                std::string text;
                ASSERT_TRUE(provider->TryGetText(entry.key, code, text)) << entry.name;
                for (char32_t c : CodePoints(text)) {
                    // Control characters such as line breaks are not drawn and need no glyph.
                    if (c < 0x20 || TTF_GlyphIsProvided32(font, c)) continue;
                    // At most five failures are printed per language and role, so that a wrong
                    // font doesn't flood the log with one line per character.
                    if (++missing <= 5)
                        ADD_FAILURE() << entry.name << " in " << LanguageCodeName(code) << ": U+" << std::hex
                                      << static_cast<std::uint32_t>(c) << " is not in " << key.first;
                }
            }
        }
    }
    // SDL_ttf needs its fonts closed before TTF_Quit.
    for (auto& [key, font] : opened) TTF_CloseFont(font);
    TTF_Quit();
}

TEST_F(LocalizationContentTest, APicturePerLanguageShowsItsTexts) {
    engine::DisplayOptions display;
    display.width = 540;
    display.height = 960;
    engine::Screen::Configure(display);
    engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>()->set_backgroundColor(
        {0.1f, 0.12f, 0.2f, 1});
    engine::SceneObject* root = engine::SceneObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::Canvas>();

    struct Line {
        LocalizationKey key;
        LanguageFontTypes role;
        float size;
    };
    const Line lines[] = {
        {LocalizationKey::GAME_TITLE, LanguageFontTypes::UI_Chapter, 110},
        {LocalizationKey::CHAPTER_TITLE_13, LanguageFontTypes::UI_Chapter, 64},
        {LocalizationKey::TOP_MENU_TAP_TO_START, LanguageFontTypes::UI_DropShadow, 64},
        {LocalizationKey::MAP_STAGE_EDINBURGH, LanguageFontTypes::UI, 56},
        {LocalizationKey::TUTORIAL_CONNECT, LanguageFontTypes::UI, 44},
        {LocalizationKey::RECEIPT_NEW_RECORD, LanguageFontTypes::UI_DropShadow, 56},
        {LocalizationKey::LEADERBOARD_RANK, LanguageFontTypes::UI, 56},
        {LocalizationKey::CREDIT_042, LanguageFontTypes::UI_Chapter, 56},
    };
    std::vector<TMPLocalizedText*> labels;
    // Lines hang from the canvas's top edge, so y runs negative. Each box is 3.2 font sizes high
    // and the step is 3.4: the first, at size 110, is 352 high and the next sits 374 lower, which
    // leaves a gap of 22.
    float y = -120;
    for (const Line& line : lines) {
        engine::SceneObject* o = engine::SceneObject::Create("Line", &root->transform());
        // The object stays inactive until its text, font role and key are all set, so the label
        // doesn't become active half configured.
        o->SetActive(false);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->set_anchorMin({0.5f, 1});
        rt->set_anchorMax({0.5f, 1});
        rt->set_sizeDelta({1000, line.size * 3.2f});
        rt->set_anchoredPosition({0, y});
        y -= line.size * 3.4f;
        auto* text = o->AddComponent<engine::Text>();
        text->set_fontSize(line.size);
        text->set_alignment(engine::TextAnchor::MiddleCenter);
        auto* label = o->AddComponent<TMPLocalizedText>();
        label->set_enableInsertion(true);
        label->set_insertionText("7");
        label->SetFontType(line.role);
        label->SetLocalizationKey(line.key);
        o->SetActive(true);
        labels.push_back(label);
    }

    const std::filesystem::path folder = std::filesystem::current_path() / "pictures" / "localization";
    std::filesystem::create_directories(folder);
    for (int language = 0; language < kLanguageCount; ++language) {
        const auto code = static_cast<LanguageCode>(language);
        // The order matters: the provider switches language, the labels take their new texts and
        // fonts, and a frame runs before anything is measured or captured.
        provider->set_language(code);
        provider->UpdateAllLocalizaleInLoadedScenes();
        harness.Step();
        for (TMPLocalizedText* label : labels) {
            EXPECT_EQ(label->target()->missingGlyphCount(), 0)
                << LanguageCodeName(code) << ": " << label->target()->text();
            // Compares font pointers, so the label must hold the very asset the provider names for
            // this language and role, not just one that has the glyphs.
            EXPECT_EQ(label->target()->font().get(), [&] {
                TMP_LanguageFontData data;
                provider->TryGetLanguageFontData(code, label->languageFontType(), data);
                return data.font.get();
            }()) << LanguageCodeName(code);
        }
        std::shared_ptr<engine::Texture2D> picture = harness.Capture();
        ASSERT_NE(picture, nullptr);
        int ink = 0;
        // Counts bright pixels. The background's channels are about 26, 31 and 51 of 255, far
        // below 128, so an empty picture would count none.
        for (const engine::Color32& p : picture->GetPixels32()) ink += p.r > 128 && p.g > 128 && p.b > 128;
        EXPECT_GT(ink, 2000) << LanguageCodeName(code) << ": the texts show";
        EXPECT_TRUE(picture->TrySavePNG(folder / (std::string(LanguageCodeName(code)) + ".png")));
    }
    // Covers the whole run, so a warning logged in any language fails the test.
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace morvella
