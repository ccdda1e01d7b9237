// Every localized label of the game's scenes and templates, laid out once per language at
// 540x960 with its language's font, must fit its rectangle: no line wider than the label, and
// a text of several lines no taller than it. A content size fitter lets its axis grow, and a
// scroll view or the text area's fitter lets the text run down; those axes are not judged.
// Labels whose key code sets are judged with every key they may be given.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/localization/LocalizationProvider.h"
#include "core/localization/TMPLocalizedText.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/UI.h"
#include "support/Harness.h"
#include "ui/TMPTextAreaSizeFitter.h"

namespace morvella {
namespace {

namespace fs = std::filesystem;

// Rounding of glyph metrics at the screen's scale: a canvas unit either way is no overflow.
constexpr float kSlack = 1.0f;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string PathOf(engine::SceneObject* o) {
    std::string path = o->name();
    for (engine::Transform* t = o->transform().parent(); t; t = t->parent())
        path = t->sceneObject()->name() + "/" + path;
    return path;
}

struct Judged {
    bool width = true;
    bool height = true;
};

Judged AxesJudged(engine::Text& text) {
    Judged judged;
    if (auto* fitter = text.sceneObject()->GetComponent<engine::ContentSizeFitter>()) {
        judged.width = fitter->horizontalFit() == engine::FitMode::Unconstrained;
        judged.height = fitter->verticalFit() == engine::FitMode::Unconstrained;
    }
    if (text.sceneObject()->GetComponentInParent<engine::ScrollRect>()) judged.height = false;
    // The text-area dialog grows its area to the text's height.
    for (engine::Transform* t = &text.sceneObject()->transform(); t; t = t->parent())
        if (auto* fitter = t->sceneObject()->GetComponent<TMPTextAreaSizeFitter>();
            fitter && fitter->target() == &text)
            judged.height = false;
    return judged;
}

// "" when the label's current text fits, else what overflows.
std::string Overflow(engine::Text& text, Judged judged) {
    const engine::Rect rect = text.rectTransform()->rect();
    const std::vector<engine::TextLineInfo>& lines = text.lines();
    if (lines.empty()) return "";
    std::ostringstream out;
    if (judged.width) {
        float widest = 0;
        for (const engine::TextLineInfo& line : lines) widest = std::max(widest, line.width);
        if (widest > rect.width + kSlack) out << "a line " << widest << " wide in " << rect.width << "; ";
    }
    const float height = lines.back().top + lines.back().height;
    if (judged.height && lines.size() > 1 && height > rect.height + kSlack)
        out << lines.size() << " lines " << height << " high in " << rect.height << "; ";
    return out.str();
}

// Labels whose key code sets at run time, with every key they may be given: "PREFIX_*" stands
// for every key of that prefix. A path matches the end of a label's object path.
struct CodeSetKeys {
    std::string_view path;
    std::vector<std::string_view> keys;
};
const CodeSetKeys kCodeSetKeys[] = {
    {"/Stage/Root/Panel/Header/Title", {"MAP_STAGE_*"}},
    {"/OlderStageCard/Root/Panel/Header/Title", {"MAP_STAGE_*"}},
    {"/Stage Ranking/Root/Panel/Header/Title", {"MAP_STAGE_*"}},
    {"StageRankNotification/Root/Panel/StageName", {"MAP_STAGE_*"}},
    {"StageRankNotification/Root/Panel/Header/Title", {"LEADERBOARD_RANKUP", "LEADERBOARD_RANKIN"}},
    {"/Category Ranking/Root/Panel/Header/Title", {"LEADERBOARD_TITLE_*"}},
    {"Checkpoint/Root/Panel/Content", {"MAP_CHECKPOINT_DIALOGUE_*", "MAP_CHECKPOINT_CONGRATULATIONS"}},
    {"Condition/Root/Panel/Header/Title",
     {"DIALOG_COMMON_TITLE_001", "DIALOG_APP_UPDATE_TITLE_001", "MENU_INPUT_ACCOUNT_TITLE",
      "ANALYTICS_TITLE_001"}},
    {"Condition/Root/Panel/Content",
     {"NETWORK_ERROR", "DIALOG_NEW_VER_AVAILABLE_001", "MENU_INPUT_ACCOUNT_BODY", "ANALYTICS_TEXT_001",
      "OPTIONS_DATACLEAR_CONFIRM"}},
    {"Condition/Root/Panel/Yes/Label",
     {"NETWORK_ERROR_BUTTON_RETRY", "DIALOG_APP_UPDATE_YES_001", "BUTTON_YES", "BUTTON_ALLOW"}},
    {"Condition/Root/Panel/No/Label",
     {"NETWORK_ERROR_BUTTON_SKIP", "DIALOG_APP_UPDATE_NO_001", "BUTTON_NO", "BUTTON_DENY"}},
    {"Notification/Root/Panel/Header/Title", {"DIALOG_APP_UPDATE_TITLE_001", "MENU_INPUT_ACCOUNT_TITLE"}},
    {"Notification/Root/Panel/Content",
     {"DIALOG_APP_UPDATE_DESCRIPTION_001", "MENU_INPUT_NAME_SUCCESS", "MENU_INPUT_NAME_FAILURE"}},
    {"InputName/Root/Panel/Content", {"MENU_INPUT_NAME_BODY"}},
    {"TextArea/Root/Panel/Header/Title", {"LEGAL_MENU_TITLE_001"}},
    {"TextArea/Root/Panel/Area/Text", {"LEGAL_MENU_TEXT_001"}},
};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The keys a label is judged with: its own, or all those code may give it.
std::vector<LocalizationKey> KeysShownBy(const std::string& path, TMPLocalizedText& label,
                                         std::set<std::string_view>& matched) {
    for (const CodeSetKeys& row : kCodeSetKeys) {
        if (!EndsWith(path, row.path)) continue;
        matched.insert(row.path);
        std::vector<LocalizationKey> keys;
        for (std::string_view pattern : row.keys) {
            const bool prefix = pattern.back() == '*';
            if (prefix) pattern.remove_suffix(1);
            for (const auto& entry : AllLocalizationKeys())
                if (prefix ? entry.name.substr(0, pattern.size()) == pattern : entry.name == pattern)
                    keys.push_back(entry.key);
        }
        EXPECT_FALSE(keys.empty()) << path;
        return keys;
    }
    if (!label.TakesTextFromKey()) return {};
    return {label.localizationKey()};
}

class LabelFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        provider = engine::Assets::Get<LocalizationProvider>("localization/LocalizationProvider");
        ASSERT_NE(provider, nullptr);
        LocalizationProvider::set_main(provider);
    }
    void TearDown() override { LocalizationProvider::set_main(nullptr); }

    // Lays out every label under `roots` in every language; failures name `where`.
    void JudgeLabels(const std::string& where, const std::vector<engine::SceneObject*>& roots) {
        for (engine::SceneObject* root : roots) {
            for (auto* canvas : root->GetComponentsInChildren<engine::Canvas>())
                if (canvas->isRootCanvas()) canvas->UpdateLayout();
            for (TMPLocalizedText* label : root->GetComponentsInChildren<TMPLocalizedText>(true)) {
                if (!label->target()) label->set_target(label->sceneObject()->GetComponent<engine::Text>());
                engine::Text* text = label->target();
                if (!text) continue;
                const std::string path = PathOf(label->sceneObject());
                const LocalizationKey authored = label->localizationKey();
                const Judged axes = AxesJudged(*text);
                for (LocalizationKey key : KeysShownBy(path, *label, matched)) {
                    ++judged;
                    if (key != label->localizationKey()) label->SetLocalizationKey(key);
                    for (int language = 0; language < kLanguageCount; ++language) {
                        const auto code = static_cast<LanguageCode>(language);
                        provider->set_language(code);
                        label->ApplyByProvider(provider.get(), true, true, true);
                        const std::string overflow = Overflow(*text, axes);
                        if (!overflow.empty())
                            ADD_FAILURE() << where << ": " << PathOf(text->sceneObject()) << " ["
                                          << LocalizationKeyLabel(key) << "] in " << LanguageCodeName(code)
                                          << " overflows: " << overflow << "\"" << text->text() << "\"";
                    }
                }
                if (label->localizationKey() != authored) label->SetLocalizationKey(authored);
            }
        }
        provider->set_language(LanguageCode::ENG);
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    std::shared_ptr<LocalizationProvider> provider;
    int judged = 0;
    std::set<std::string_view> matched;
};

// The scenes' labels, then those of the templates that code places at run time (ranking
// columns, tutorial forms, splashes), under a stand-in canvas of the game's reference size.
TEST_F(LabelFitTest, EveryLabelFitsInEveryLanguage) {
    std::vector<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(fs::path(MORVELLA_GAME_ASSETS) / "scenes"))
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        engine::Scene loaded = harness.Load(scene);
        ASSERT_TRUE(loaded.isLoaded()) << scene;
        JudgeLabels(scene, loaded.GetRootObjects());
    }
    EXPECT_GT(judged, 0) << "the scenes show localized labels";

    const fs::path assets = MORVELLA_GAME_ASSETS;
    std::string sceneTexts;
    for (const auto& entry : fs::directory_iterator(assets / "scenes"))
        if (entry.path().extension() == ".json") sceneTexts += ReadFile(entry.path());
    std::vector<std::string> templates;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "templates")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = fs::relative(entry.path(), assets).replace_extension().generic_string();
        if (ReadFile(entry.path()).find("\"TMPLocalizedText\"") == std::string::npos) continue;
        if (sceneTexts.find("\"" + name + "\"") != std::string::npos) continue;
        templates.push_back(name);
    }
    std::sort(templates.begin(), templates.end());
    ASSERT_FALSE(templates.empty());

    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>()->set_sizeDelta({1080, 1920});
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->set_referenceResolution({1080, 1920});
    canvas->AddComponent<engine::Canvas>();
    for (const std::string& name : templates) {
        auto source = engine::Assets::Get<engine::Template>(name);
        ASSERT_NE(source, nullptr) << name;
        engine::SceneObject* instance = engine::Instantiate(source, &canvas->transform());
        ASSERT_NE(instance, nullptr) << name;
        JudgeLabels(name, {canvas});
        engine::DestroyImmediate(instance);
    }
    for (const CodeSetKeys& row : kCodeSetKeys)
        EXPECT_TRUE(matched.count(row.path)) << row.path << " names no label";
}

}  // namespace
}  // namespace morvella
