// Level settings read from files, the loader's order, log line and a second load, the level
// core's slot and the replacement tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/DefaultLevelAssetsProvider.h"
#include "stage/levels/DefaultLevelCore.h"
#include "stage/levels/DefaultReplacementSettings.h"
#include "stage/levels/LevelLoader.h"
#include "stage/levels/LevelLoaderModel.h"
#include "stage/levels/LevelSettings.h"
#include "stage/levels/ReplacementSettingsTable.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace morvella {

// Writes the level core's table at its wake, to show the table comes before the content.
class TableProbe : public engine::Component {
protected:
    // Each step is checked for null, so a missing core, provider or table is journaled as "table
    // none" instead of crashing during a load. The line records the table in force at the moment
    // of waking, which a check after the load could not show.
    void Awake() override {
        BaseLevelCore* core = BaseLevelCore::instance();
        BaseLevelAssetsProvider* provider = core ? core->GetAssetsProvider() : nullptr;
        auto table = provider ? provider->GetReplacementSettingsTable() : nullptr;
        testing::Journal().push_back("table " + (table ? table->name() : std::string("none")));
    }
};
// Registered by name, which is why the class stands outside the unnamed namespace that holds the
// rest of the tests.
MV_REGISTER_COMPONENT(TableProbe);

namespace {

using engine::Assets;
using engine::FindObject;
using engine::Vector3;

class LevelLoadingTest : public ::testing::Test {
protected:
    // The journal is shared by all tests, so it is emptied first; otherwise lines from an earlier
    // test would appear in the awake order checked here.
    void SetUp() override { testing::Journal().clear(); }
    std::shared_ptr<LevelSettings> Level(const char* name) {
        return Assets::Get<LevelSettings>(std::string("settings/levels/") + name);
    }
    // Keeps only the wake lines and the probe's table lines, in the order they were written, so
    // that other journal entries do not affect the order check.
    std::vector<std::string> Awakes() const {
        std::vector<std::string> out;
        for (const std::string& line : testing::Journal())
            if (line.ends_with(".Awake") || line.starts_with("table ")) out.push_back(line);
        return out;
    }
    // The named root has to exist, as the result of the search is used unchecked. The filter reads
    // each child's own switch, so an inactive parent higher up makes no difference.
    static std::vector<std::string> ChildNames(const char* root, bool activeOnly) {
        std::vector<std::string> out;
        for (engine::Transform* child : FindObject(root)->transform().children())
            if (!activeOnly || child->sceneObject()->activeSelf())
                out.push_back(child->sceneObject()->name());
        return out;
    }
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
};

TEST_F(LevelLoadingTest, MissingKeysKeepTheCodeDefaults) {
    auto level = Level("Defaults");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->repSettingsTable(), nullptr);
    EXPECT_EQ(level->initialRepSettingsDict(), nullptr);
    EXPECT_EQ(level->levelRootPrefab(), nullptr);
    // No value here means the key is absent, which is different from an empty array. For the
    // bottom prefabs the loader acts on that difference, so the two must not be merged when the
    // settings are read.
    EXPECT_FALSE(level->levelOtherPrefabs().has_value());
    EXPECT_FLOAT_EQ(level->slomotionTime(), 3);
    EXPECT_FLOAT_EQ(level->timeToCloseTheMouth(), 4);
    ASSERT_EQ(level->mouthClosingCurve().length(), 2);
    EXPECT_FLOAT_EQ(level->mouthClosingCurve().Evaluate(0), 0);
    // The curve is symmetric, so halfway in time, at 1.5 of 3, it is also halfway in value. The
    // key count alone would not tell it from a curve with other end points.
    EXPECT_FLOAT_EQ(level->mouthClosingCurve().Evaluate(1.5f), 0.5f)
        << "ease in and out from (0, 0) to (3, 1)";
    EXPECT_FLOAT_EQ(level->mouthClosingCurve().Evaluate(3), 1);
    EXPECT_FALSE(level->makeEliteReverseDirection());
    EXPECT_FLOAT_EQ(level->bottomPosition(), 1000);
    EXPECT_FALSE(level->bottomPositionPrefabs().has_value());
    EXPECT_TRUE(level->bgmKey().empty());
    EXPECT_TRUE(level->rngStateIsLocked());
    EXPECT_EQ(level->rngState(), engine::Random::State{});
    EXPECT_FALSE(level->overridePhysicsParams());
    EXPECT_FLOAT_EQ(level->distanceBetweenEachCharacters(), 4);
}

TEST_F(LevelLoadingTest, EveryFieldIsReadAndTheRandomStateCanBeRecorded) {
    auto level = Level("Full");
    ASSERT_NE(level, nullptr);
    // Compares pointers: the level must refer to the same loaded table that a lookup by path
    // returns, not to a second copy.
    EXPECT_EQ(level->repSettingsTable(), Assets::Get<ReplacementSettingsTable>("settings/levels/LevelTable"));
    ASSERT_NE(level->initialRepSettingsDict(), nullptr);
    EXPECT_EQ(level->initialRepSettingsDict()->Dict().Count(), 3);
    EXPECT_NE(level->levelEnvironmentBGPrefab(), nullptr);
    ASSERT_TRUE(level->levelOtherPrefabs().has_value());
    // The empty entry keeps its place, so the array still has three elements and users of it have
    // to skip the null themselves.
    ASSERT_EQ(level->levelOtherPrefabs()->size(), 3u);
    EXPECT_EQ((*level->levelOtherPrefabs())[1], nullptr) << "an empty entry reads as none";
    EXPECT_FLOAT_EQ(level->slomotionTime(), 2.5f);
    EXPECT_FLOAT_EQ(level->timeToCloseTheMouth(), 5);
    EXPECT_FLOAT_EQ(level->mouthClosingCurve().Evaluate(2), 1);
    EXPECT_TRUE(level->makeEliteReverseDirection());
    EXPECT_FLOAT_EQ(level->bottomPosition(), -400);
    ASSERT_EQ(level->bgmKey().size(), 2u);
    EXPECT_EQ(level->bgmKey()[0].key(), "Stage Music");
    EXPECT_EQ(level->bgmKey()[1].key(), "Stage Drums");
    EXPECT_FALSE(level->rngStateIsLocked());
    EXPECT_EQ(level->rngState(), (engine::Random::State{11, 22, 33, 44}));
    EXPECT_TRUE(level->overridePhysicsParams());
    EXPECT_FLOAT_EQ(level->distanceBetweenEachCharacters(), 3.5f);
    EXPECT_EQ(level->GetLevelRootPrefab(), level->levelRootPrefab());

    // Setting the state replaces all four values at once, and the getter returns them unchanged.
    level->set_rngState({1, 2, 3, 4});
    EXPECT_EQ(level->rngState(), (engine::Random::State{1, 2, 3, 4}));
}

TEST_F(LevelLoadingTest, LoadingLogsSwitchesTheOldContentOffAndBuildsInOrder) {
    harness.Load("Loader");
    auto level = Level("Full");
    ASSERT_NE(LevelLoaderModel::instance(), nullptr);
    // The scene must be loaded first, since the loader instance comes from it. The level is passed
    // by reference and the local pointer keeps it alive.
    LevelLoaderModel::instance()->LoadLevel(*level);

    EXPECT_TRUE(harness.log().Contains("Load [Full] level settings"));
    // The table line comes first because content may look up replacements as it wakes; had the
    // table been set later, the probe would have journaled another name.
    EXPECT_EQ(Awakes(), (std::vector<std::string>{"table LevelTable", "Root.Awake", "BG.Awake",
                                                  "Other1.Awake", "Other2.Awake", "Bottom1.Awake"}))
        << "table, root, background, others, bottom; empty entries skipped";
    EXPECT_EQ(ChildNames("Level/System", true), (std::vector<std::string>{"Root"}));
    EXPECT_EQ(ChildNames("Level/System", false), (std::vector<std::string>{"Placed", "Root"}))
        << "what the scene left stays, switched off";
    EXPECT_EQ(ChildNames("Level/Others", true), (std::vector<std::string>{"Other1", "Other2"}));
    EXPECT_EQ(ChildNames("Level/Bottom", true), (std::vector<std::string>{"Bottom1"}));
    // The whole position is replaced, not just the height: the scene places this root at (3, 5,
    // 0), and after the load its x is 0 as well.
    EXPECT_EQ(FindObject("Level/Bottom")->transform().position(), Vector3(0, -400, 0));

    // A second load: the first level's content stays, inactive, and the second's is added.
    testing::Journal().clear();
    // The level's pointer is a temporary that lives to the end of this statement, which covers the
    // whole call.
    LevelLoaderModel::instance()->LoadLevel(*Level("EmptyBottom"));
    EXPECT_TRUE(harness.log().Contains("Load [EmptyBottom] level settings"));
    EXPECT_EQ(ChildNames("Level/System", false), (std::vector<std::string>{"Placed", "Root"}));
    // This level adds no root of its own, so once the first level's root is switched off nothing
    // active remains here. Content from earlier loads is not destroyed, so the inactive children
    // add up with each load.
    EXPECT_TRUE(ChildNames("Level/System", true).empty());
    EXPECT_TRUE(ChildNames("Level/Others", true).empty());
    EXPECT_EQ(ChildNames("Level/Others", false).size(), 2u);
    EXPECT_EQ(FindObject("Level/Bottom")->transform().position(), Vector3(0, -250, 0))
        << "an empty bottom array still moves the bottom root";
    auto* provider = FindObject("Core")->GetComponent<DefaultLevelAssetsProvider>();
    EXPECT_EQ(provider->GetReplacementSettingsTable()->name(), "LevelTable")
        << "a level without a table leaves the core's table as it was";
}

TEST_F(LevelLoadingTest, ALevelWithoutABottomArrayLeavesTheBottomRootAndTheScenesTable) {
    harness.Load("Loader");
    LevelLoaderModel::instance()->LoadLevel(*Level("Defaults"));
    // The default bottom position of 1000 is not applied, because without the array the loader
    // leaves the root where the scene put it. An empty array would have moved it.
    EXPECT_EQ(FindObject("Level/Bottom")->transform().position(), Vector3(3, 5, 0));
    // Switching off the old content does not depend on the array: what the scene placed under the
    // bottom root goes inactive either way.
    EXPECT_FALSE(FindObject("Level/Bottom")->transform().Find("PlacedBottom")->sceneObject()->activeSelf());
    auto* provider = FindObject("Core")->GetComponent<DefaultLevelAssetsProvider>();
    EXPECT_EQ(provider->GetReplacementSettingsTable()->name(), "SceneTable");
}

TEST_F(LevelLoadingTest, TheFirstLiveCoreKeepsTheSlot) {
    harness.Load("Loader");
    BaseLevelCore* first = FindObject("Core")->GetComponent<BaseLevelCore>();
    ASSERT_EQ(BaseLevelCore::instance(), first);
    engine::SceneObject* second = engine::SceneObject::Create("Second");
    auto* secondCore = second->AddComponent<DefaultLevelCore>();
    EXPECT_EQ(BaseLevelCore::instance(), first) << "a later core does not take the slot";

    engine::Destroy(FindObject("Core"));
    // The step completes the destruction. The second core is still alive, yet the slot reads
    // empty: a core claims it only when it wakes, so one that woke too early is not promoted
    // later.
    harness.Step(1);
    EXPECT_EQ(BaseLevelCore::instance(), nullptr) << "the slot reads empty once its core is gone";
    engine::SceneObject* third = engine::SceneObject::Create("Third");
    auto* thirdCore = third->AddComponent<DefaultLevelCore>();
    EXPECT_EQ(BaseLevelCore::instance(), thirdCore) << "the next core to wake takes the free slot";
    EXPECT_NE(secondCore, thirdCore);
    // This core was never given a provider, and asking for one answers null instead of failing.
    EXPECT_EQ(secondCore->GetAssetsProvider(), nullptr);
}

TEST_F(LevelLoadingTest, TableLookupsOutsideTheTableAnswerNone) {
    auto table = Assets::Get<ReplacementSettingsTable>("settings/levels/LevelTable");
    ASSERT_NE(table, nullptr);
    struct Row {
        int typeIdx, idx;
        const char* expected;  // display name, or null for none
    };
    // Kind 0 holds three values, so index 2 is in range but gives null because its value is of
    // another type, while 3 and -1 are out of range. The kinds 1, 9 and -1 fail before the index
    // matters.
    const Row rows[] = {
        {0, 0, "Entry A"}, {0, 1, "Entry B"}, {0, 2, nullptr} /* not a replacement entry */,
        {0, 3, nullptr},   {0, -1, nullptr},  {1, 0, nullptr} /* no dictionary */,
        {9, 0, nullptr},   {-1, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.typeIdx) + ", " + std::to_string(row.idx));
        auto entry = table->GetReplacementSettings(row.typeIdx, row.idx);
        if (!row.expected) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetDisplayName(), row.expected);
            EXPECT_NE(entry->GetPrefab(), nullptr);
            EXPECT_EQ(entry->GetIconPath(), "");
        }
    }
    // This table is addressed by kind and index together. The one-index calls have no meaning for
    // it and answer -1 and null, so a loop up to this count runs zero times.
    EXPECT_EQ(table->GetReplacementSettingsCount(), -1);
    EXPECT_EQ(table->GetReplacementSettings(0), nullptr);
    EXPECT_EQ(table->GetNamesInType(0), (std::vector<std::string>{"Entry A", "Entry B", "[None]"}))
        << "display names, and [None] for a value that is no entry";
    EXPECT_EQ(table->GetNamesInType(4), (std::vector<std::string>{""})) << "a kind without a table";

    // A random pick is one draw from [0, count) of the engine's generator.
    engine::Random::set_state({5, 6, 7, 8});
    engine::Random::State before = engine::Random::state();
    // The upper bound 3 counts all values of kind 0, including the one that is no entry, so a
    // random pick can be null even for a kind that has a table.
    const int expectedIdx = engine::Random::Range(0, 3);
    // The expected index used up a draw, so the state is put back before the table makes its own.
    engine::Random::set_state(before);
    auto picked = table->GetReplacementSettingsAtRandom(0);
    EXPECT_EQ(picked, table->GetReplacementSettings(0, expectedIdx));
    EXPECT_EQ(engine::Random::state(), [&] {
        engine::Random::set_state(before);
        engine::Random::Next();
        return engine::Random::state();
    }());
    // Taken afresh, as the checks above have moved the generator on.
    before = engine::Random::state();
    EXPECT_EQ(table->GetReplacementSettingsAtRandom(3), nullptr);
    EXPECT_EQ(engine::Random::state(), before) << "a kind without a table draws nothing";
}

}  // namespace
}  // namespace morvella
