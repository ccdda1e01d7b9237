// Every sound the game's files and code defaults ask for is in the clip tables: the fields
// that carry sound keys are found in every scene, template and settings file (with the code's
// default where a file leaves a field out), and each key must name a clip of its table. A miss
// is silent at run time, so each is reported here with its file and place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/CommonSoundAssetTable.h"
#include "audio/MVAudioSettings.h"
#include "core/sound/CommonSoundKey.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

namespace fs = std::filesystem;
using engine::Assets;

enum class Side { Effects, Music };

// The fields, by their name in files, whose value is a key the game plays (a text or a list
// of texts), and the side of the common table it is looked up on.
const std::map<std::string, Side> kKeyFields{
    // Audio settings.
    {"_titleBgmKey", Side::Music},
    {"_mapBgmKey", Side::Music},
    {"_creditBgmKey", Side::Music},
    {"_slowmotionBgmKey", Side::Music},
    {"_spareBGMKeys", Side::Music},
    {"_connectionSEKey", Side::Effects},
    {"_earningItemSEKey", Side::Effects},
    {"_startWhistleSEKey", Side::Effects},
    {"_stageInfoForm_NewHighScore", Side::Effects},
    {"_stageInfoForm_GetNewStar", Side::Effects},
    {"_stageInfoForm_GetNewCoin", Side::Effects},
    // Levels and their states.
    {"_bgmKey", Side::Music},
    {"seOfMouseClosed", Side::Effects},
    {"seOfSwallow", Side::Effects},
    // Level objects: hoops, coins, touchables, obstacles, cars and sheep, the face, the creature.
    {"hitSound", Side::Effects},
    {"throughSound", Side::Effects},
    {"_idleSound", Side::Effects},
    {"_collectSound", Side::Effects},
    {"_touchSoundKey", Side::Effects},
    {"_soundKey", Side::Effects},
    {"playSE", Side::Effects},
    {"enterSEName", Side::Effects},
    {"hitSEName", Side::Effects},
    {"hittedSoundName", Side::Effects},
    {"passedSoundName", Side::Effects},
    {"_roarSeKey", Side::Effects},
    {"_impactSeKey", Side::Effects},
    {"_painSeKey", Side::Effects},
    // The printer, the share form and buttons.
    {"_keyStrokeSoundKey", Side::Effects},
    {"_registeringSoundKey", Side::Effects},
    {"keyStrokeSoundName", Side::Effects},
    {"registeringSoundName", Side::Effects},
    {"_photoShowSoundKey", Side::Effects},
};

// Types whose key field is shown, never played (the development scene's key tester).
const std::set<std::string> kKeyHolders{"CommonSoundKeyTest"};

struct Use {
    std::string key;
    Side side;
    std::string where;  // file and place in it
};

std::string Text(const nlohmann::json& value) {
    if (value.is_object() && value.contains("_key")) return Text(value["_key"]);
    if (value.is_string()) return value.get<std::string>();
    return value.is_null() ? "" : value.dump();
}

// The fields of a registered component or asset type as its code writes them by default.
const nlohmann::json& Defaults(const std::string& type) {
    static std::map<std::string, nlohmann::json> known;
    auto [it, added] = known.emplace(type, nlohmann::json::object());
    if (!added) return it->second;
    if (std::unique_ptr<engine::Component> component = engine::TypeRegistry::CreateComponent(type))
        it->second = engine::WriteFieldsUnordered(*component);
    else if (std::shared_ptr<engine::Asset> asset = engine::TypeRegistry::CreateAsset(type))
        it->second = engine::WriteFieldsUnordered(*asset);
    return it->second;
}

void AddUses(const std::string& field, const nlohmann::json& value, const std::string& where,
             std::vector<Use>& uses) {
    const Side side = kKeyFields.at(field);
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            uses.push_back({Text(value[i]), side, where + "/" + std::to_string(i)});
    } else {
        uses.push_back({Text(value), side, where});
    }
}

void CollectUses(const nlohmann::json& j, const std::string& where, std::vector<Use>& uses) {
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) CollectUses(j[i], where + "/" + std::to_string(i), uses);
        return;
    }
    if (!j.is_object()) return;
    const auto type = j.find("type");
    const bool holder =
        type != j.end() && type->is_string() && kKeyHolders.contains(type->get<std::string>());
    for (const auto& [key, value] : j.items()) {
        if (holder && kKeyFields.contains(key)) continue;
        if (kKeyFields.contains(key))
            AddUses(key, value, where + "/" + key, uses);
        else
            CollectUses(value, where + "/" + key, uses);
    }
    // A typed object plays its code's default for every key field the file leaves out.
    if (type != j.end() && type->is_string() && !holder) {
        const nlohmann::json& defaults = Defaults(*type);
        for (const auto& [key, value] : defaults.items())
            if (kKeyFields.contains(key) && !j.contains(key))
                AddUses(key, value, where + "/" + key + " (" + type->get<std::string>() + "'s default)",
                        uses);
    }
}

std::vector<Use> UsesInGameFiles() {
    std::vector<Use> uses;
    const fs::path root = MORVELLA_GAME_ASSETS;
    for (const char* folder : {"scenes", "templates", "settings"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded()) continue;  // the content tests of each kind read them strictly
            CollectUses(j, fs::relative(entry.path(), root).string(), uses);
        }
    }
    return uses;
}

class SoundUses : public ::testing::Test {
protected:
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    std::shared_ptr<CommonSoundAssetTable> table =
        Assets::Get<CommonSoundAssetTable>("settings/audio/CommonSoundAssetTable");

    std::shared_ptr<engine::AudioClip> Find(const Use& use) const {
        return use.side == Side::Effects ? table->GetSEClip(use.key) : table->GetBGMClip(use.key);
    }
};

TEST_F(SoundUses, EveryKeyInTheGamesFilesAndDefaultsHasAClip) {
    ASSERT_NE(table, nullptr);
    const std::vector<Use> uses = UsesInGameFiles();
    std::set<std::string> played;
    for (const Use& use : uses) {
        played.insert(use.key);
        EXPECT_NE(Find(use), nullptr)
            << "\"" << use.key << "\" (" << (use.side == Side::Effects ? "effect" : "music")
            << ") has no clip; used at " << use.where;
    }
    // The walk reaches what the game is known to play, through files and defaults alike.
    for (const char* key : {"Start Whistle", "Connection", "Get Item", "Giant Chomp", "Giant Swallow",
                            "Hoop Break", "Hoop Through", "Coin Collect", "Key Stroke", "Register",
                            "Menu Wipein", "Obstacle Hit", "New High Score", "Title", "Map", "Stage 1"})
        EXPECT_TRUE(played.contains(key)) << key;
}

TEST_F(SoundUses, AFieldTheWalkMissesOrAKeyWithoutAClipIsNamed) {
    // The walk on a small file of its own: a key in a file, a default left to the code, and
    // a key that no table holds.
    const nlohmann::json file = nlohmann::json::parse(R"({
        "components": [
            {"type": "HuraHoopSoundPlayer", "throughSound": "No Such Sound"},
            {"type": "LevelSettings", "_bgmKey": ["Stage 2", {"_key": "Nowhere"}]}
        ]})");
    std::vector<Use> uses;
    CollectUses(file, "fixture", uses);
    std::map<std::string, std::string> found;
    for (const Use& use : uses) found[use.where] = use.key;
    EXPECT_EQ(found["fixture/components/0/throughSound"], "No Such Sound");
    EXPECT_EQ(found["fixture/components/0/hitSound (HuraHoopSoundPlayer's default)"], "Hoop Break");
    EXPECT_EQ(found["fixture/components/1/_bgmKey/1"], "Nowhere");
    int missing = 0;
    for (const Use& use : uses) missing += Find(use) == nullptr;
    EXPECT_EQ(missing, 2);
}

TEST_F(SoundUses, EverySoundKeyFieldOfTheCodeIsWalked) {
    // A key field added to a header is walked only once it is listed above.
    const fs::path src = fs::path(MORVELLA_GAME_ASSETS) / ".." / "src";
    const std::regex declaration(R"(\bCommonSoundKey>?\s+((?:\w+(?:\{[^}]*\})?\s*,\s*)*\w+)\s*[{;=])");
    const std::regex name(R"(\w+)");
    std::vector<std::string> declared;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, declaration)) continue;
            std::string names = std::regex_replace(match[1].str(), std::regex(R"(\{[^}]*\})"), "");
            for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it) {
                declared.push_back(it->str());
                EXPECT_TRUE(kKeyFields.contains(it->str()))
                    << it->str() << " in " << fs::relative(entry.path(), src).string();
            }
        }
    }
    for (const char* field : {"_bgmKey", "_spareBGMKeys", "_roarSeKey", "_painSeKey", "hitSound"})
        EXPECT_NE(std::find(declared.begin(), declared.end(), field), declared.end()) << field;
}

TEST_F(SoundUses, EachStageOfTheRouteHasMusicOfItsOwn) {
    ASSERT_NE(table, nullptr);
    auto audio = Assets::Get<MVAudioSettings>("settings/audio/AudioSettings");
    ASSERT_NE(audio, nullptr);
    const fs::path root = MORVELLA_GAME_ASSETS;
    auto read = [&](const std::string& path) {
        std::ifstream in(root / (path + ".json"));
        return nlohmann::json::parse(in);
    };
    // The clips of the map and the title, and of each level the route's stages play.
    std::map<std::shared_ptr<engine::AudioClip>, std::string> owner{
        {table->GetBGMClip(audio->titleBgmKey()), "the title"},
        {table->GetBGMClip(audio->mapBgmKey()), "the map"}};
    std::set<std::string> levels;
    int stages = 0;
    const nlohmann::json route = read("settings/map/Route");
    for (const auto& item : route["list"]["items"]) {
        const nlohmann::json waypoint = read(item["value"].get<std::string>());
        if (!waypoint.contains("_levelSettings")) continue;
        ++stages;
        const std::string level = waypoint["_levelSettings"];
        SCOPED_TRACE(waypoint["_id"].get<std::string>() + " plays " + level);
        if (!levels.insert(level).second) continue;  // a level shared by stages plays the same music
        const nlohmann::json keys = read(level)["_bgmKey"];
        ASSERT_FALSE(keys.empty());
        for (const auto& key : keys) {
            auto clip = table->GetBGMClip(Text(key));
            ASSERT_NE(clip, nullptr) << Text(key);
            auto [it, mine] = owner.emplace(clip, level);
            EXPECT_TRUE(mine) << Text(key) << " is already the music of " << it->second;
        }
    }
    EXPECT_GE(stages, 10);
}

}  // namespace
}  // namespace morvella::testing
