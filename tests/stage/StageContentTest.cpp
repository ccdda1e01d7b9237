// The authored stage content: every settings asset and template reads, every score key used
// in the content is in the score dictionary, and every level can start.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chain/PeltoCharacter.h"
#include "core/localization/LocalizationKey.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "stage/levels/AnimationCharacter.h"
#include "stage/levels/BaseLevelAssetsProvider.h"
#include "stage/levels/BaseLevelCore.h"
#include "stage/levels/BaseReplacementSettings.h"
#include "stage/levels/BaseReplacementSettingsTable.h"
#include "stage/levels/LevelLoaderModel.h"
#include "stage/levels/LevelSettings.h"
#include "stage/levels/StartingPosition.h"
#include "stage/scoring/ScoreData.h"
#include "support/GameSettingsTest.h"
#include "support/Harness.h"

namespace morvella {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = MORVELLA_GAME_ASSETS;

// Asset paths ("settings/score/Car") of the JSON files under `folder`, in name order.
std::vector<std::string> AssetPaths(const char* folder) {
    std::vector<std::string> out;
    if (!fs::exists(kAssets / folder)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(fs::relative(entry.path(), kAssets).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

nlohmann::json ReadJson(const std::string& assetPath) {
    std::ifstream in(kAssets / (assetPath + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

// Every score key an object description uses: the key fields of scorers (scoreID, scoreKey,
// the face's and the creature's score fields, obstacle events' scoreID), an item's kind, and
// the join and swallow keys of a character's kind.
void CollectScoreKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    auto isKeyField = [](std::string_view name) {
        if (name.starts_with('_')) name.remove_prefix(1);
        if (name == "hoopComboScore") return false;  // the stage's reference to its combo counter
        return name == "scoreID" || name == "scoreKey" || name == "sendScore" || name.ends_with("Score") ||
               name.ends_with("ScoreKey");
    };
    if (node.is_array()) {
        for (const auto& item : node) CollectScoreKeys(item, keys);
        return;
    }
    if (!node.is_object()) return;
    // A "type" is a component's name, or a number where a field is itself called so (cargo).
    const auto typeField = node.find("type");
    const std::string type =
        typeField != node.end() && typeField->is_string() ? typeField->get<std::string>() : std::string();
    const std::string id = node.value("objectID", std::string());
    if (!id.empty() && type == "FallingItem") keys.insert(id);
    if (!id.empty() && (type == "PeltoCharacter" || type == "AnimationCharacter")) {
        keys.insert(id + " Attach");
        keys.insert(id + " Eaten");
    }
    for (const auto& [name, value] : node.items()) {
        if (value.is_string() && !value.get<std::string>().empty() && isKeyField(name))
            keys.insert(value.get<std::string>());
        CollectScoreKeys(value, keys);
    }
}

class StageContentTest : public testing::GameSettingsTest {
protected:
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_F(StageContentTest, EverySettingsAssetAndTemplateReads) {
    for (const std::string& path : AssetPaths("settings")) {
        SCOPED_TRACE(path);
        EXPECT_NE(engine::Assets::Get<engine::Asset>(path), nullptr);
    }
    for (const std::string& path : AssetPaths("templates")) {
        SCOPED_TRACE(path);
        EXPECT_NE(engine::Assets::Get<engine::Template>(path), nullptr);
    }
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

TEST_F(StageContentTest, EveryScoreKeyInTheContentIsInTheDictionary) {
    std::set<std::string> keys;
    for (const char* folder : {"templates", "scenes"})
        for (const std::string& path : AssetPaths(folder)) CollectScoreKeys(ReadJson(path), keys);
    // The hoop combos and level objects of the stages are placed in the level scene and the
    // level templates; the dictionary's own entries must be complete scores.
    ASSERT_NE(MVGameSettings::main()->scoreDictionary(), nullptr);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_NE(ScoreData::Find(key), nullptr);
    }
    for (const std::string& key : MVGameSettings::main()->scoreDictionary()->Dict().GetAllKeys()) {
        SCOPED_TRACE(key);
        auto data = ScoreData::Find(key);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->scoreName, key);
        EXPECT_FALSE(LocalizationKeyName(data->localizationKey).empty()) << "a receipt text";
    }
    for (const char* id : {"Farmer", "Maid", "Guard", "Sumo", "Businessman", "Schoolgirl"}) {
        EXPECT_NE(ScoreData::Find(std::string(id) + " Attach"), nullptr) << id;
        EXPECT_NE(ScoreData::Find(std::string(id) + " Eaten"), nullptr) << id;
    }
}

TEST_F(StageContentTest, EveryLevelHasItsOwnRandomStateAndFirstCharacters) {
    std::vector<std::string> levels;
    for (const std::string& path : AssetPaths("settings"))
        if (ReadJson(path).value("type", std::string()) == "LevelSettings") levels.push_back(path);
    ASSERT_GE(levels.size(), 3u);
    std::set<std::vector<std::uint32_t>> states;
    for (const std::string& path : levels) {
        SCOPED_TRACE(path);
        auto level = engine::Assets::Get<LevelSettings>(path);
        ASSERT_NE(level, nullptr);
        const engine::Random::State s = level->rngState();
        EXPECT_NE(s, engine::Random::State{}) << "an all-zero state never changes";
        states.insert({s.s0, s.s1, s.s2, s.s3});
        EXPECT_NE(level->repSettingsTable(), nullptr);
        ASSERT_NE(level->initialRepSettingsDict(), nullptr);
        const auto& firsts = level->initialRepSettingsDict()->Dict();
        EXPECT_GE(firsts.Count(), 2);
        for (int i = 0; i < firsts.Count(); ++i) {
            SCOPED_TRACE(i);
            auto entry = firsts.GetAt<BaseReplacementSettings>(i);
            ASSERT_NE(entry, nullptr);
            ASSERT_NE(entry->GetPrefab(), nullptr);
            engine::SceneObject* figure = engine::Instantiate(entry->GetPrefab());
            ASSERT_NE(figure, nullptr);
            auto* character = figure->GetComponent<AnimationCharacter>();
            ASSERT_NE(character, nullptr);
            ASSERT_NE(character->GetPeltoCharacter(), nullptr);
            PeltoCharacter ragdoll;
            EXPECT_TRUE(character->GetPeltoCharacter()->TryReadComponent(ragdoll))
                << "the figure turns into a character template";
        }
    }
    EXPECT_EQ(states.size(), levels.size()) << "each level has its own state";

    // Every stage of the route has a level.
    for (const auto& item : MVGameSettings::main()->waypointDataList()->list().items) {
        auto waypoint = item.Get<MapWaypointData>();
        if (!waypoint || waypoint->waypointType() != WaypointType::Stage) continue;
        EXPECT_NE(waypoint->levelSettings(), nullptr) << waypoint->id();
    }
}

// The characters a level places stand as figures, and the ragdoll a figure turns into hangs in
// the air as the placed characters did (its drag holds it), so the falling chain reaches and
// joins it instead of knocking it away.
TEST_F(StageContentTest, EachLevelsCharactersAreFiguresThatTurnIntoHangingRagdolls) {
    engine::Rigidbody placed;
    ASSERT_TRUE(
        engine::Assets::Get<engine::Template>("templates/levels/free/Farmer")->TryReadComponent(placed));
    ASSERT_GT(placed.linearDrag(), 10);
    for (const char* stage : {"S01", "S02", "S03"}) {
        auto level =
            engine::Assets::Get<LevelSettings>(std::string("settings/levels/") + stage + "/" + stage);
        ASSERT_NE(level, nullptr);
        auto table = level->repSettingsTable();
        ASSERT_NE(table, nullptr);
        for (int kind : {0, 1}) {
            const std::vector<std::string> names = table->GetNamesInType(kind);
            EXPECT_FALSE(names.empty());
            for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                SCOPED_TRACE(std::string(stage) + " kind " + std::to_string(kind) + " " + names[i]);
                auto entry = table->GetReplacementSettings(kind, i);
                ASSERT_NE(entry, nullptr);
                ASSERT_NE(entry->GetPrefab(), nullptr);
                AnimationCharacter figure;
                ASSERT_TRUE(entry->GetPrefab()->TryReadComponent(figure)) << "a figure";
                ASSERT_NE(figure.GetPeltoCharacter(), nullptr);
                engine::Rigidbody body;
                ASSERT_TRUE(figure.GetPeltoCharacter()->TryReadComponent(body));
                EXPECT_EQ(body.linearDrag(), placed.linearDrag());
            }
        }
    }
}

TEST_F(StageContentTest, TheLevelSceneBuildsEachStagesLevel) {
    harness.Load("Main_Level");
    harness.Step(1);
    ASSERT_NE(LevelLoaderModel::instance(), nullptr);
    for (const char* stage : {"S01", "S02", "S03"}) {
        SCOPED_TRACE(stage);
        auto level =
            engine::Assets::Get<LevelSettings>(std::string("settings/levels/") + stage + "/" + stage);
        ASSERT_NE(level, nullptr);
        LevelLoaderModel::instance()->LoadLevel(*level);
        int active = 0;
        for (engine::Transform* child : engine::FindObject("Level/LevelSystem")->transform().children())
            if (child->sceneObject()->activeSelf()) ++active;
        EXPECT_EQ(active, 1) << "this level's root alone";
        EXPECT_EQ(engine::FindObject("Level/BottomObjects")->transform().position().y,
                  level->bottomPosition());
        EXPECT_EQ(BaseLevelCore::instance()->GetAssetsProvider()->GetReplacementSettingsTable(),
                  level->repSettingsTable());
    }
    // The first candidate of the first stage hangs at the starting position of the stage
    // scene (its stage object waits for a later level scene and does nothing here).
    harness.Load("Main", engine::LoadSceneMode::Additive);
    harness.Step(1);
    auto level = engine::Assets::Get<LevelSettings>("settings/levels/S01/S01");
    auto entry = level->initialRepSettingsDict()->Dict().GetAt<BaseReplacementSettings>(0);
    auto* figure = engine::Instantiate(entry->GetPrefab())->GetComponent<AnimationCharacter>();
    ASSERT_NE(BaseStartingPosition::instance(), nullptr);
    PeltoCharacter* first = BaseStartingPosition::instance()->Connect(figure->GetPeltoCharacter());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state(), PeltoCharacter::State::Master);
    EXPECT_EQ(first->ObjectID(), "Farmer");
    harness.Step(30);
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0) << "the combo's keys are all known";
}

}  // namespace
}  // namespace morvella
