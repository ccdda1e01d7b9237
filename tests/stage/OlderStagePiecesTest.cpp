// The older stage pieces: the score manager's counts, conversions and retry reset, the score
// settings' lookups, the result screen's switch, and the template bundle, its bounds and its
// spawner.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "chain/MVWorldObject.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/older/PrefabSpawner.h"
#include "stage/older/ResultUI.h"
#include "stage/older/ScoreManager.h"
#include "stage/older/ScoreSettingsObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::SceneObject;
using engine::Vector3;
using Type = ScoreData::ScoreType;

// Builds small scenes from inline JSON or from the test assets, calls the older components
// directly, and checks both what they answer and what they leave behind. The fixture's harness
// exists before a test body runs, so the objects, the asset lookups and the retry event all work
// against it. The score tests give objects an id, hand them to the manager and read its lists
// back. Expected numbers rest on the asset files as well as on the JSON written here, so an edit
// to either can move them.
SceneObject* Make(const std::string& json) {
    return engine::Instantiate(std::make_shared<engine::Template>(nlohmann::json::parse(json)));
}

class OlderStagePiecesTest : public ::testing::Test {
protected:
    // A call makes a new object with its own manager, and the newest one to wake becomes the
    // instance. A test that wants to keep adding to one manager has to hold on to this pointer.
    // Neither name rule is given, so the conversions run on the defaults.
    ScoreManager* Manager() {
        return Make(R"({"name": "Scores", "components": [{"type": "ScoreManager",
            "_scoreDictionary": "settings/older/ScoreDictionary"}]})")
            ->GetComponent<ScoreManager>();
    }
    // The id becomes both the scene object's name and the component's objectID, and the score
    // calls build their keys from an id like this. The type defaults to a plain world object; the
    // character scoring test asks for PeltoCharacter instead.
    template <class T = MVWorldObject>
    T* WorldObject(const char* id) {
        SceneObject* o = SceneObject::Create(id);
        auto* w = o->AddComponent<T>();
        engine::ReadContext context("test");
        // The id goes in through the field reader, so the key "objectID" has to match the field
        // name the type is read with. It is set after AddComponent, so code that runs inside that
        // call cannot see it yet.
        engine::ReadFields(nlohmann::json{{"objectID", id}}, *w, context);
        return w;
    }

    // The macro must be a string literal, because it is joined to "/stage" by placing the two side
    // by side. The test framework builds a new fixture for each test, so each one gets its own
    // harness.
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
};

// The character and eaten conversions depend on rules held by the manager, so they need an
// instance. The item conversion is static and reads no rule from it.
TEST_F(OlderStagePiecesTest, ScoreKeysFollowTheNameRules) {
    ScoreManager* manager = Manager();
    EXPECT_EQ(manager->ConvertId2CharacterScoreKey("Farmer"), "Farmer Attach");
    EXPECT_EQ(manager->ConvertId2EatenScoreKey("Sumo"), "Sumo Eaten");
    struct Case {
        const char* id;
        std::optional<std::string> key;
    };
    // Item ids are matched with their case, so "lowitem" misses where "LowItem" gives "Get Low
    // Item". A miss is an empty optional, which a caller can tell apart from an empty key.
    for (const Case& c :
         {Case{"LowItem", "Get Low Item"}, Case{"HighItem", "Get High Item"}, Case{"lowitem", std::nullopt},
          Case{"", std::nullopt}, Case{"Farmer", std::nullopt}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ScoreManager::ConvertId2ItemScoreKey(c.id), c.key);
    }

    // Both places in "+{0}+{0}" are filled, so "Maid" gives "+Maid+Maid". A rule without a
    // placeholder comes back unchanged, which means different ids would share the one key. No
    // dictionary is named here, since converting an id does not look one up.
    SceneObject* custom = Make(R"({"name": "Custom", "components": [{"type": "ScoreManager",
        "_attachScoreNameRule": "+{0}+{0}", "_eatenScoreNameRule": "eaten"}]})");
    auto* other = custom->GetComponent<ScoreManager>();
    EXPECT_EQ(other->ConvertId2CharacterScoreKey("Maid"), "+Maid+Maid");
    EXPECT_EQ(other->ConvertId2EatenScoreKey("Maid"), "eaten");
}

// An add answers with the entry's score, or -1 when nothing was recorded. Scores can be negative
// themselves, as the -50 for an eaten farmer shows, so a caller has to compare with -1 and not
// just test the sign.
TEST_F(OlderStagePiecesTest, EarnedScoresAreListedInOrderAndPerSection) {
    ScoreManager* manager = Manager();
    EXPECT_EQ(ScoreManager::instance(), manager);
    struct Case {
        const char* name;
        std::function<int()> add;
        int answer;
    };
    // The cases share one manager and run from top to bottom, so their order here is the order of
    // the earned list checked below. The lambdas create their world object only when called.
    const std::vector<Case> cases = {
        {"attached farmer", [&] { return manager->AddScoreColumnAsCharacter(WorldObject("Farmer")); }, 100},
        {"eaten farmer", [&] { return manager->AddScoreColumnAsEaten(WorldObject("Farmer")); }, -50},
        {"low item", [&] { return manager->AddScoreColumnAsItem(WorldObject("LowItem")); }, 30},
        {"high item", [&] { return manager->AddScoreColumnAsItem(WorldObject("HighItem")); }, 80},
        {"other item", [&] { return manager->AddScoreColumnAsItem(WorldObject("Pie")); }, -1},
        {"attached sumo: no entry", [&] { return manager->AddScoreColumnAsCharacter(WorldObject("Sumo")); },
         -1},
        {"not a score entry", [&] { return manager->AddScoreAsOther("Table"); }, -1},
        {"a key taken as it is", [&] { return manager->AddScoreAsOther("Get Low Item"); }, 30},
        {"no object", [&] { return manager->AddScoreColumnAsItem(nullptr); }, -1},
    };
    // Calling add is the action as well as the check, so the lists examined afterwards depend on
    // this loop having run through all the cases.
    for (const Case& c : cases) EXPECT_EQ(c.add(), c.answer) << c.name;

    std::vector<std::string> earned;
    for (const auto& data : manager->GetEarningScoreList()) earned.push_back(data->scoreName);
    // Nine adds with four misses leave five entries. "Get Low Item" stands twice, because a
    // repeated score is listed again and not merged.
    EXPECT_EQ(earned, (std::vector<std::string>{"Farmer Attach", "Farmer Eaten", "Get Low Item",
                                                "Get High Item", "Get Low Item"}))
        << "misses record nothing";
    EXPECT_EQ(manager->GetCategoryScoreColumnCount(Type::Attach), 1);
    EXPECT_EQ(manager->GetCategoryScoreColumnCount(Type::Eaten), 1);
    // The third item is the one added through AddScoreAsOther with "Get Low Item". The category
    // comes from the entry found and not from the method used, which is also why Other stays at 0.
    EXPECT_EQ(manager->GetCategoryScoreColumnCount(Type::Item), 3);
    EXPECT_EQ(manager->GetCategoryScoreColumnCount(Type::Other), 0);
    // A category with nothing earned has no list at all, so callers need a null check before
    // reading it, while the count simply answers 0.
    EXPECT_EQ(manager->GetCategorizedEarningScoreList(Type::Other), nullptr);
    ASSERT_NE(manager->GetCategorizedEarningScoreList(Type::Item), nullptr);
    EXPECT_EQ(manager->GetCategorizedEarningScoreList(Type::Item)->at(1)->scoreName, "Get High Item");
    EXPECT_EQ(manager->GetScoreColumn("Farmer Eaten")->score, -50);
    EXPECT_EQ(manager->GetScoreColumn("Nobody"), nullptr);
}

// Scoring names are kept apart from earned scores: a dictionary counts each name and a list keeps
// every addition in order. Adding "Get Sumo" twice gives a count of 2 and two list entries, yet no
// score records.
TEST_F(OlderStagePiecesTest, ScoringNamesAreCountedAndARetryEmptiesEverything) {
    ScoreManager* manager = Manager();
    manager->AddScoring("Get Sumo");
    manager->AddScoring("Get Sumo");
    EXPECT_EQ(manager->scoringDic().at("Get Sumo"), 2);
    EXPECT_EQ(manager->scoringList(), (std::vector<std::string>{"Get Sumo", "Get Sumo"}));
    EXPECT_TRUE(manager->GetScoreRecords().empty());
    EXPECT_TRUE(manager->GetScoreRecordsBulk().empty());

    struct Case {
        const char* id;
        const char* scoring;  // null: none added
    };
    const Case cases[] = {{"Farmer", "Get Farmer"}, {"Sumo", "Get Sumo"}, {"NearGuard", "Get NearGuard"},
                          {"Maid", "Get Maid"},     {"Guard", nullptr},   {"farmer", nullptr}};
    // The list already holds two names and grows from case to case, so each case compares with the
    // size just before its own call. "Guard" and "farmer" add nothing, although "NearGuard" and
    // "Farmer" do.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const size_t before = manager->scoringList().size();
        manager->AddScoreOfCharacter(WorldObject<PeltoCharacter>(c.id));
        if (c.scoring) {
            ASSERT_EQ(manager->scoringList().size(), before + 1);
            EXPECT_EQ(manager->scoringList().back(), c.scoring);
        } else {
            EXPECT_EQ(manager->scoringList().size(), before);
        }
    }
    manager->AddScoreOfCharacter(nullptr);
    // The manager's JSON names no score settings, and the lookup answers -1 even for a name that
    // was just added. The two character lookups also differ on null: one answers -1, the other 0.
    EXPECT_EQ(manager->GetScoreSettingsAtName("Get Sumo"), -1);
    EXPECT_EQ(manager->GetScoreOfCharacter(nullptr), -1);
    EXPECT_EQ(manager->GetScoreAsCharacter(nullptr), 0);

    // An earned score is put in first so that the retry has both kinds of record to empty; without
    // it the earned list would be empty anyway and prove nothing.
    manager->AddScoreColumnWithKey("Farmer Attach");
    MVRuntimeEvents::OnRetryGame().Invoke();
    EXPECT_TRUE(manager->scoringDic().empty());
    EXPECT_TRUE(manager->scoringList().empty());
    EXPECT_TRUE(manager->GetEarningScoreList().empty());
    EXPECT_EQ(manager->GetCategoryScoreColumnCount(Type::Attach), 0);

    // Waking again listens once: a retry still resets it, the listener is not doubled.
    manager->sceneObject()->SetActive(false);
    manager->sceneObject()->SetActive(true);
    ScoreManager* later = Manager();
    EXPECT_EQ(ScoreManager::instance(), later) << "the last one to wake";
    later->AddScoring("x");
    MVRuntimeEvents::OnRetryGame().Invoke();
    EXPECT_TRUE(later->scoringList().empty());
}

// Lookup by name takes the exact case and answers -1 on a miss, whereas lookup by id reports the
// miss in its return value and sets the score to 0.
TEST_F(OlderStagePiecesTest, ScoreSettingsFindTheFirstMatch) {
    auto settings = engine::Assets::Get<ScoreSettingsObject>("settings/older/ScoreSettings");
    ASSERT_NE(settings, nullptr);
    struct ByName {
        const char* name;
        int score;
    };
    for (ByName c :
         {ByName{"Get Farmer", 100}, ByName{"Get Crowd", 500}, ByName{"get farmer", -1}, ByName{"", -1}})
        EXPECT_EQ(settings->GetScore(c.name), c.score) << c.name;

    struct ById {
        const char* id;
        bool found;
        const char* name;
        int score;
        bool bulk;
    };
    for (ById c : {ById{"farmer", true, "Get Farmer", 100, false},
                   ById{"crowd", true, "Get Crowd", 500, true}, ById{"nobody", false, "", 0, false}}) {
        SCOPED_TRACE(c.id);
        // The outputs start with values no case expects for name and score, so a call that left
        // them alone would fail. For "nobody" they must be overwritten with "", 0 and false.
        std::string name = "stale";
        int score = 42;
        bool bulk = true;
        EXPECT_EQ(settings->TryGetScoreAtID(c.id, name, score, bulk), c.found);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(bulk, c.bulk);
    }

    ASSERT_NE(settings->GetScoreColumn("attach"), nullptr);
    EXPECT_EQ(settings->GetScoreColumn("attach")->score, 100);
    EXPECT_EQ(settings->GetScoreColumn("table"), nullptr) << "not a score entry";
    EXPECT_EQ(settings->GetScoreColumn("empty"), nullptr);
    EXPECT_EQ(settings->GetScoreColumn("absent"), nullptr);
}

TEST_F(OlderStagePiecesTest, TheOlderResultScreenSwitchesItsObjectsInOrder) {
    // "Total" starts inactive so that switching on has a visible effect, and "Other" is left out
    // of the list to show that unlisted children keep their state. The listed paths begin with the
    // screen's own name.
    SceneObject* screen = Make(R"({"name": "Result", "components": [{"type": "Older.ResultUI",
        "objects": ["Result/Board", "Result/Total"]}],
        "children": [{"name": "Board"}, {"name": "Total", "active": false}, {"name": "Other"}]})");
    auto* result = screen->GetComponent<Older::ResultUI>();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->objects().size(), 2u);
    // This call goes by name through the type registry, so the method must stay registered under
    // exactly this name; the later calls are direct.
    engine::TypeRegistry::InvokeMethod(*result, "SetObjectsActive", true);
    EXPECT_TRUE(screen->transform().Find("Total")->sceneObject()->activeSelf());
    result->SetObjectsActive(false);
    EXPECT_FALSE(screen->transform().Find("Board")->sceneObject()->activeSelf());
    EXPECT_FALSE(screen->transform().Find("Total")->sceneObject()->activeSelf());
    EXPECT_TRUE(screen->transform().Find("Other")->sceneObject()->activeSelf());
    engine::Destroy(screen->transform().Find("Board")->sceneObject());
    // The step lets the destruction finish, so the next call meets a list that still has an entry
    // for the board but no living object behind it.
    harness.Step(1);
    result->SetObjectsActive(true);
    EXPECT_TRUE(screen->transform().Find("Total")->sceneObject()->activeSelf()) << "a gone object is skipped";
}

TEST_F(OlderStagePiecesTest, BundleBoundsGrowFromTheOrigin) {
    auto far = engine::Assets::Get<engine::Template>("templates/older/FarPair");
    // The constructor measures the template by creating an instance and removing it again. The
    // checks below follow without a step, so the removal must be complete when the constructor
    // returns.
    PrefabInfo info(far, {1, 2, 0}, 90, {2, 2, 1});
    EXPECT_EQ(engine::FindObject("FarPair"), nullptr) << "the measuring instance is gone";
    EXPECT_TRUE(engine::FindObjectsOfType<engine::SpriteRenderer>(true).empty());
    // The placement given above does not enter the bounds: at scale 2, renderers around (10, 10)
    // would lie near 20, not within 12 by 11.
    EXPECT_EQ(info.renderingBounds, engine::Rect::MinMax(0, 0, 12, 11))
        << "renderers around (10, 10) give bounds that still reach the origin";
    EXPECT_EQ(PrefabInfo(nullptr, {}, 0, {1, 1, 1}).renderingBounds, engine::Rect{});

    // The order is scale, turn, move: (1, 0) becomes (2, 0), then (0, 2), then (1, 4). Moving
    // before turning would give (-2, 3) instead.
    const PrefabMatrix m = info.GetTransform();
    const Vector3 p = m.MultiplyPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 1, 1e-5f) << "scaled by 2, turned a quarter, moved by (1, 2)";
    EXPECT_NEAR(p.y, 4, 1e-5f);
}

TEST_F(OlderStagePiecesTest, TheSpawnerPlacesTheBundleWithItsPlacementButNotItsScale) {
    SceneObject* spawnerObject = Make(R"({"name": "Spawner", "position": [10, 0, 0], "rotation": 90,
        "scale": [2, 2, 1], "components": [{"type": "PrefabSpawner", "bundle": "settings/older/Bundle"}]})");
    auto* spawner = spawnerObject->GetComponent<PrefabSpawner>();
    ASSERT_NE(spawner->bundle, nullptr);
    engine::TypeRegistry::InvokeMethod(*spawner, "Spawn", nullptr);
    std::vector<SceneObject*> made;
    // The spawned objects are found through their renderers, which works because nothing else in
    // this scene has one.
    for (auto* r : engine::FindObjectsOfType<engine::SpriteRenderer>()) made.push_back(r->sceneObject());
    ASSERT_EQ(made.size(), 2u) << "the entry without a template is skipped";
    // The search order is not relied on; sorting by falling x puts the object at 10 before the one
    // at 8.
    std::sort(made.begin(), made.end(), [](SceneObject* a, SceneObject* b) {
        return a->transform().position().x > b->transform().position().x;
    });
    // (2, 0) scaled by 2 and turned a quarter: (0, 4), moved to (10, 4); 30 + 90 degrees.
    EXPECT_NEAR(made[0]->transform().position().x, 10, 1e-4f);
    EXPECT_NEAR(made[0]->transform().position().y, 4, 1e-4f);
    EXPECT_NEAR(made[0]->transform().rotation(), 120, 1e-4f);
    // With no parent, the local scale is the whole scale. The spawner's scale therefore spreads
    // the positions apart without enlarging the objects.
    EXPECT_EQ(made[0]->transform().localScale(), Vector3(1, 1, 1)) << "the entry's scale is not applied";
    EXPECT_EQ(made[0]->transform().parent(), nullptr);
    // (8, 0) is where a local (0, 1) ends up: scaled to (0, 2), turned to (-2, 0), then moved by
    // 10.
    EXPECT_NEAR(made[1]->transform().position().x, 8, 1e-4f);
    EXPECT_NEAR(made[1]->transform().position().y, 0, 1e-4f);

    auto* empty = SceneObject::Create("Empty")->AddComponent<PrefabSpawner>();
    empty->Spawn();
    EXPECT_EQ(engine::FindObjectsOfType<engine::SpriteRenderer>().size(), 2u) << "no bundle: nothing";
}

}  // namespace
}  // namespace morvella
