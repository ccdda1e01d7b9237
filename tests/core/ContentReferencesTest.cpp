// Every scene name, template path and asset path the shipped content names resolves: scene
// files, templates and settings assets under assets/, walked key by key.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvella {
namespace {

namespace fs = std::filesystem;

// Names references in one asset folder and reports those that lead nowhere.
class ReferenceCheck {
public:
    // The loop reads `_root` because `root` has already been moved from. Only the names of folders
    // directly under the root are kept, and `IsAssetPath` later uses them to tell asset paths from
    // ordinary text with a slash in it.
    explicit ReferenceCheck(fs::path root) : _root(std::move(root)) {
        for (const auto& entry : fs::directory_iterator(_root))
            if (entry.is_directory()) _folders.insert(entry.path().filename().string());
    }

    /// "<file>: <key path>: ..." for each reference in `json` that does not resolve.
    std::vector<std::string> Missing(const nlohmann::json& json, const std::string& file) {
        // The walk starts with an empty key path and no scene key, so a bare top-level string can
        // only count as an asset path. Findings are fresh for each call, while `_scenesNamed`
        // keeps growing over the life of the checker.
        std::vector<std::string> missing;
        Walk(json, "", false, file, missing);
        return missing;
    }
    const std::set<std::string>& scenesNamed() const { return _scenesNamed; }

private:
    // Scene names are held in fields called so: sceneName, _nextSceneName, mainSceneName,
    // subSceneNames, sceneNameForRetry, ...
    static bool IsSceneNameKey(std::string_view key) {
        // Lowering the case lets one search match both "_nextSceneName" and "sceneNameForRetry".
        // The cast to unsigned char is needed because `tolower` is undefined for negative values,
        // which a plain char can hold.
        std::string lower;
        for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find("scenename") != std::string::npos;
    }
    // A bound call of a scene-changing method (TransitScene, LoadScene) names its scene.
    static bool IsSceneCall(const nlohmann::json& object) {
        // Both lookups are compared with `end()` before they are dereferenced, so objects lacking
        // either key simply do not match. The search for "Scene" is case-sensitive, and a call
        // whose argument is not a string is no scene call.
        auto method = object.find("method");
        auto argument = object.find("argument");
        return method != object.end() && method->is_string() &&
               method->get<std::string>().find("Scene") != std::string::npos && argument != object.end() &&
               argument->is_string();
    }

    bool SceneExists(const std::string& name) const {
        return fs::is_regular_file(_root / "scenes" / (name + ".json"));
    }
    // An asset path names a file as it is, with ".json", or with the extension its loader adds;
    // "settings/audio/GameMixer:SE" names a part of one.
    bool AssetExists(const std::string& reference) const {
        // Without a colon `find` gives npos and `substr` keeps the whole text; with one,
        // "settings/audio/GameMixer:SE" is looked up as "settings/audio/GameMixer".
        const fs::path full = _root / reference.substr(0, reference.find(':'));
        // The extension is appended, not swapped in, so a name that already has a dot in it keeps
        // its full text.
        if (fs::is_regular_file(full) || fs::is_regular_file(full.string() + ".json")) return true;
        // `directory_iterator` throws on a folder that does not exist, so a missing parent has to
        // answer false before the loop.
        if (!fs::is_directory(full.parent_path())) return false;
        for (const auto& entry : fs::directory_iterator(full.parent_path()))
            if (entry.is_regular_file() && entry.path().stem() == full.filename()) return true;
        return false;
    }
    bool IsAssetPath(const std::string& text) const {
        // A match needs a known top folder and something after the slash:
        // "settings/NoSuchSettings" is a path, while "settings/" and an object path such as
        // "Rig/Listener" stay plain text.
        const size_t slash = text.find('/');
        return slash != std::string::npos && slash + 1 < text.size() &&
               _folders.contains(text.substr(0, slash));
    }

    void Walk(const nlohmann::json& node, const std::string& key, bool sceneKey, const std::string& file,
              std::vector<std::string>& missing) {
        // Builds the dotted path shown in reports: an empty key gives "objects", the next levels
        // "objects.0" and "objects.0.components".
        auto child = [&key](std::string_view name) {
            return key.empty() ? std::string(name) : key + "." + std::string(name);
        };
        if (node.is_object()) {
            // The argument is checked here because its own key, "argument", does not mark it as a
            // scene name. The member loop visits it again, but then only as a possible asset path,
            // so "Nowhere" is reported once.
            if (IsSceneCall(node))
                CheckScene(node["argument"].get<std::string>(), child("argument"), file, missing);
            // The scene flag is worked out afresh from each member's key, so it does not pass from
            // an object down to its members.
            for (auto it = node.begin(); it != node.end(); ++it)
                Walk(it.value(), child(it.key()), IsSceneNameKey(it.key()), file, missing);
        } else if (node.is_array()) {
            // Elements inherit the flag of the array's key, which is how both entries of
            // "subSceneNames" are checked as scenes. The index joins the path, as in
            // "_sceneDependences.0.subSceneNames.1".
            for (size_t i = 0; i < node.size(); ++i)
                Walk(node[i], child(std::to_string(i)), sceneKey, file, missing);
        } else if (node.is_string()) {
            const std::string text = node.get<std::string>();
            // An empty scene name is accepted as naming nothing: it falls through to
            // `IsAssetPath`, which refuses it for want of a slash.
            if (sceneKey && !text.empty())
                CheckScene(text, key, file, missing);
            else if (IsAssetPath(text) && !AssetExists(text))
                missing.push_back(file + ": " + key + ": no asset '" + text + "'");
        }
    }
    void CheckScene(const std::string& name, const std::string& key, const std::string& file,
                    std::vector<std::string>& missing) {
        // The name is recorded before the file is looked for, so `scenesNamed` also holds scenes
        // that do not exist.
        _scenesNamed.insert(name);
        if (!SceneExists(name)) missing.push_back(file + ": " + key + ": no scene '" + name + "'");
    }

    fs::path _root;
    std::set<std::string> _folders;
    std::set<std::string> _scenesNamed;
};

// One checker serves all files, since the closing loop needs the scene names gathered from the
// whole asset folder.
TEST(ContentReferencesTest, EverySceneTemplateAndAssetTheContentNamesExists) {
    const fs::path root = MORVELLA_GAME_ASSETS;
    ReferenceCheck check(root);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the failure list the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string file = fs::relative(path, root.parent_path()).generic_string();
        std::ifstream in(path);
        // With exceptions switched off, bad JSON comes back as a discarded value, so one broken
        // file is reported and the rest are still checked.
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded()) {
            ADD_FAILURE() << file << ": malformed JSON";
            continue;
        }
        for (const std::string& line : check.Missing(json, file)) ADD_FAILURE() << line;
    }
    // The walk sees the scene loader's table and the stage's own scene names.
    for (const char* scene : {"StartUp", "Title", "Map", "Map_UI", "Main", "Main_Level", "GlobalScene"})
        EXPECT_TRUE(check.scenesNamed().contains(scene)) << scene;
}

// The probe is checked against the real asset folder, so its good references ("Map", "Map_UI", the
// click sound and the mixer group) must exist there. Their absence from the expected list is as
// much a part of the test as the five failures.
TEST(ContentReferencesTest, AMissingReferenceFailsNamingFileAndKey) {
    const fs::path root = MORVELLA_GAME_ASSETS;
    ReferenceCheck check(root);
    const auto json = nlohmann::json::parse(R"({
        "sceneNameForRetry": "Main_Release",
        "_sceneDependences": [{"mainSceneName": "Map", "subSceneNames": ["Map_UI", "Map_Gone"]}],
        "objects": [{"name": "Button", "components": [
            {"type": "Button", "onClick": [{"target": "Button", "method": "TransitScene", "argument": "Nowhere"}]},
            {"type": "AnimationCharacter", "peltoCharacter": "templates/characters/Nobody"},
            {"type": "AudioSource", "clip": "sounds/se/ButtonClick", "_output": "settings/audio/GameMixer:SE",
             "_settings": "settings/NoSuchSettings"}]}]
    })");
    const std::vector<std::string> expected = {
        "Probe.json: sceneNameForRetry: no scene 'Main_Release'",
        "Probe.json: _sceneDependences.0.subSceneNames.1: no scene 'Map_Gone'",
        "Probe.json: objects.0.components.0.onClick.0.argument: no scene 'Nowhere'",
        "Probe.json: objects.0.components.1.peltoCharacter: no asset 'templates/characters/Nobody'",
        "Probe.json: objects.0.components.2._settings: no asset 'settings/NoSuchSettings'",
    };
    std::vector<std::string> missing = check.Missing(json, "Probe.json");
    // The walk reports in key order, not in the order the probe is written, so both lists are
    // sorted before they are compared.
    std::sort(missing.begin(), missing.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(missing, sorted) << "a sound without its extension and a mixer group resolve";
}

}  // namespace
}  // namespace morvella
