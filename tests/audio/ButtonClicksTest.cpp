// Every button a player presses clicks: each Button of the game's scenes and templates has a
// PlayOnClick with the click key beside it (the developer scenes, the map's debug menu and the
// camera, which sounds its shutter, stay silent), never two; and a press on the game's own
// buttons is heard on the loopback device through the global audio objects, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/CommonSoundAssetTable.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

namespace fs = std::filesystem;
using engine::Assets;

// Checks click sounds in two ways: by reading the scene and template JSON as plain data, and by
// pressing real buttons and listening. For the first, WalkGameFiles parses the files, WalkObjects
// descends through them building object paths, and CheckObject judges each object, all writing
// into one Walk that the tests then inspect. A made-up file with known faults tests the walk
// itself. For the second, the HeardClick fixture brings up the global audio objects, and its test
// counts playing sources and measures rendered samples around a press. Both ways look for the key
// named here.
constexpr const char* kClick = "Button Click";

// Buttons that do not click: a file and the object path its silent buttons lie under. The map's
// debug menu is only for developers; the HUD's camera sounds its shutter when pressed.
struct Silent {
    std::string file;
    std::string under;
};
// The file is written relative to the assets folder, with its extension, just as WalkGameFiles
// names it. An entry also forbids: CheckObject reports a button under it that does click.
const std::vector<Silent> kSilent{{"scenes/Map_UI.json", "DebugMenu"},
                                  {"templates/ui/PhotoMenu.json", "PhotoMenu/Button"}};

// Filled in walking order, parents before their children. Silent buttons are listed in buttons
// too.
struct Walk {
    std::vector<std::string> buttons;  // "file: object path" of every button seen
    std::vector<std::string> faults;
};

// A key is stored either as plain text or wrapped in an object, so "Button Click" and {"_key":
// "Button Click"} both give Button Click. Other values come back as their JSON text, which fails
// the comparison with kClick.
std::string KeyText(const nlohmann::json& value) {
    if (value.is_object() && value.contains("_key")) return KeyText(value["_key"]);
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The slash added to the prefix keeps neighbours out: DebugMenu covers itself and
// DebugMenu/Reload, but not DebugMenuLookalike.
bool IsSilent(const std::string& file, const std::string& path) {
    return std::any_of(kSilent.begin(), kSilent.end(), [&](const Silent& s) {
        return s.file == file && (path == s.under || path.starts_with(s.under + "/"));
    });
}

// Tallies the components first and judges afterwards, so their order in the file does not matter.
// The object must have a components entry, which WalkObjects checks before calling: reading a
// missing key of a const JSON value is undefined.
void CheckObject(const nlohmann::json& object, const std::string& file, const std::string& path, Walk& walk) {
    bool button = false;
    int clicks = 0;
    std::string wrongKey;
    for (const auto& component : object["components"]) {
        const std::string type = component.value("type", "");
        if (type == "Button") button = true;
        // A PlayOnClick with another _button value, or none, is not counted, so a button that has
        // only such a one is reported as having no PlayOnClick.
        if (type != "PlayOnClick" || component.value("_button", "") != ".") continue;
        ++clicks;
        // A missing key becomes a text that differs from kClick, so on a button that should click
        // it is reported as a wrong key.
        const std::string key = component.contains("_soundKey") ? KeyText(component["_soundKey"]) : "<null>";
        if (key != kClick) wrongKey = key;
    }
    const std::string where = file + ": " + path;
    // Recorded before the silent check, so the list shows what the walk reached and not just what
    // should click.
    if (button) walk.buttons.push_back(where);
    if (clicks > 0 && !button) walk.faults.push_back(where + " clicks without a button");
    if (!button) return;
    if (IsSilent(file, path)) {
        if (clicks > 0) walk.faults.push_back(where + " should stay silent and clicks");
        return;
    }
    if (clicks == 0) walk.faults.push_back(where + " has no PlayOnClick");
    if (clicks > 1) walk.faults.push_back(where + " clicks " + std::to_string(clicks) + " times");
    if (!wrongKey.empty()) walk.faults.push_back(where + " plays \"" + wrongKey + "\"");
}

// Goes depth first. Only a node with a components array adds its name to the path; any other node,
// such as the file's outermost one in a scene, passes its parent's path on unchanged.
void WalkObjects(const nlohmann::json& node, const std::string& file, const std::string& parent, Walk& walk) {
    if (node.is_array()) {
        for (const auto& item : node) WalkObjects(item, file, parent, walk);
        return;
    }
    if (!node.is_object()) return;
    std::string path = parent;
    if (node.contains("components") && node["components"].is_array()) {
        const std::string name = node.value("name", "?");
        // The first named object gets no leading slash, so paths read Panel/Honk and can be
        // compared with the entries of kSilent.
        path = parent.empty() ? name : parent + "/" + name;
        CheckObject(node, file, path, walk);
    }
    for (const char* list : {"objects", "children"})
        if (node.contains(list)) WalkObjects(node[list], file, path, walk);
}

Walk WalkGameFiles() {
    Walk walk;
    const fs::path root = MORVELLA_GAME_ASSETS;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& p = entry.path();
            if (p.extension() != ".json" || p.stem().string().ends_with("Dev")) continue;
            std::ifstream in(p);
            // With exceptions turned off, text that does not parse gives a discarded value instead
            // of throwing, and the walk goes on to the next file.
            const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded()) continue;  // the content tests of each kind read them strictly
            WalkObjects(j, fs::relative(p, root).string(), "", walk);
        }
    }
    return walk;
}

// Each fault is a non-fatal failure, so one run lists them all. An empty walk would have no faults
// either, which is why known buttons must also be found.
TEST(ButtonClicks, EveryButtonOfTheGamesScenesAndTemplatesClicksOnce) {
    const Walk walk = WalkGameFiles();
    for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
    // The walk reaches the buttons of every kind of file: scenes, forms, the HUD, pins, ranking.
    for (const char* known : {"scenes/Title.json: TitleCanvas/StartButton", "scenes/Credit.json: Canvas/Tap",
                              "templates/ui/forms/Pause.json: Pause/Root/Panel/Close",
                              "templates/ui/StageHeader.json: Header/Pause",
                              "templates/ui/Printer.json: Printer/Body/Machine/Till/Buttons/Retry",
                              "templates/map/Pin_S01.json: Pin S01",
                              "templates/ui/ranking/Column_HoopsCleared.json: Column_HoopsCleared",
                              "templates/ui/forms/Options.json: Options/Root/Panel/Credits"})
        EXPECT_NE(std::find(walk.buttons.begin(), walk.buttons.end(), known), walk.buttons.end()) << known;
}

TEST(ButtonClicks, TheWalkNamesAMissingADoubledAndAWrongClick) {
    const nlohmann::json file = nlohmann::json::parse(R"({"objects": [
        {"name": "Quiet", "components": [{"type": "Button"}]},
        {"name": "Twice", "components": [{"type": "Button"},
            {"type": "PlayOnClick", "_button": ".", "_soundKey": "Button Click"},
            {"type": "PlayOnClick", "_button": ".", "_soundKey": {"_key": "Button Click"}}]},
        {"name": "Panel", "components": [], "children": [
            {"name": "Honk", "components": [{"type": "Button"},
                {"type": "PlayOnClick", "_button": ".", "_soundKey": "Car Horn"}]},
            {"name": "Fine", "components": [{"type": "Button"},
                {"type": "PlayOnClick", "_button": ".", "_soundKey": {"_key": "Button Click"}}]},
            {"name": "Loose", "components": [{"type": "PlayOnClick", "_button": "."}]}]},
        {"name": "DebugMenu", "components": [], "children": [
            {"name": "Reload", "components": [{"type": "Button"}]}]},
        {"name": "DebugMenuLookalike", "components": [{"type": "Button"}]}]})");
    Walk walk;
    // The made-up file takes the name of a real one in kSilent, so that the DebugMenu rule applies
    // to it.
    WalkObjects(file, "scenes/Map_UI.json", "", walk);
    // Quiet, Twice, Honk, Fine, Reload and DebugMenuLookalike make six. Loose has no Button and is
    // not counted, while the silent Reload is.
    EXPECT_EQ(walk.buttons.size(), 6u);
    const std::vector<std::string> expected{
        "scenes/Map_UI.json: Quiet has no PlayOnClick",
        "scenes/Map_UI.json: Twice clicks 2 times",
        "scenes/Map_UI.json: Panel/Honk plays \"Car Horn\"",
        "scenes/Map_UI.json: Panel/Loose clicks without a button",
        "scenes/Map_UI.json: DebugMenuLookalike has no PlayOnClick",
    };
    // Compares the order too, which is the depth-first order of the objects in the file.
    EXPECT_EQ(walk.faults, expected);
}

// The game's global audio objects on the loopback device, as the mix tests play them.
class HeardClick : public ::testing::Test {
protected:
    // The settings are made current before the template is instantiated, and one step runs before
    // any test body, so that the audio objects have had a frame to come up.
    HeardClick() {
        MVGameSettings::set_main(Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        audio = engine::Instantiate(Assets::Get<engine::Template>("templates/audio/GlobalAudio"));
        harness.Step();
        module = &engine::AudioModule::Get();
    }
    // The main settings are static and would outlive the fixture, so they are cleared here, before
    // the members are destroyed.
    ~HeardClick() override { MVGameSettings::set_main(nullptr); }

    // Compares clip pointers, so the caller must pass the very clip the table hands out. Each
    // matching source that is playing adds one.
    static int PlayingSources(const std::shared_ptr<engine::AudioClip>& clip) {
        int playing = 0;
        for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
            playing += source->clip() == clip && source->isPlaying();
        return playing;
    }
    // Renders the next stretch of sound and returns its largest absolute sample, so what is
    // measured depends on when it is called.
    double PeakOf(double seconds) {
        double peak = 0;
        for (float s : module->Render(static_cast<int>(seconds * module->frequency())))
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
        return peak;
    }

    // Must stay the first member: table below is loaded through Assets while the members are
    // initialised, which happens in order of declaration.
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    engine::SceneObject* audio = nullptr;
    engine::AudioModule* module = nullptr;
    std::shared_ptr<CommonSoundAssetTable> table =
        Assets::Get<CommonSoundAssetTable>("settings/audio/CommonSoundAssetTable");
};

TEST_F(HeardClick, APressOnTheGamesButtonsIsHeardOnce) {
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(module->isLoopback());
    Tolvane::AudioSystem* system = Tolvane::AudioSystem::Instance();
    ASSERT_NE(system, nullptr);
    const std::shared_ptr<engine::AudioClip> click = table->GetSEClip(kClick);
    ASSERT_NE(click, nullptr);
    struct Case {
        const char* templatePath;
        const char* button;  // path under the template's root ("" for the root)
    };
    const Case cases[] = {{"templates/map/Pin_S01", ""},
                          {"templates/ui/ranking/Column_HoopsCleared", ""},
                          {"templates/ui/MapBottomMenu", "Options"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templatePath);
        engine::SceneObject* root = engine::Instantiate(Assets::Get<engine::Template>(c.templatePath));
        ASSERT_NE(root, nullptr);
        harness.Step();
        // An empty path is recognised by its first character being the terminator, and then the
        // root itself holds the button.
        engine::Transform* at = *c.button ? root->transform().Find(c.button) : &root->transform();
        ASSERT_NE(at, nullptr);
        auto* button = at->sceneObject()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        // Shows that nothing is left over from the previous case, so the sound measured after the
        // press comes from the press.
        EXPECT_LT(PeakOf(0.2), 1e-4) << "silent before the press";
        // The count is compared with its value just before the press, so sources already in use do
        // not matter.
        const int before = system->usedCount();
        button->Press();
        EXPECT_EQ(system->usedCount(), before + 1) << "one sound for one press";
        EXPECT_EQ(PlayingSources(click), 1);
        EXPECT_GT(PeakOf(click->length()), 0.01) << "the click is heard";
        // Runs the frames at 60 a second for the clip's length and half a second more, so the
        // sound is over before the next case: a clip of 0.1 s takes 36 steps.
        harness.Step(static_cast<int>((click->length() + 0.5) * 60));
        engine::Destroy(root);
        harness.Step();
    }
}

}  // namespace
}  // namespace morvella::testing
