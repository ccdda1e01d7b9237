// Level content activation: the box's size, replacement units and their failures, groups on
// static and kinematic bodies met by the moving box, leaving and coming back against a resize,
// the second family (switches, casters, the activator) and the random group's order of draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/collisions/TriggerDetector.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/activation/ActivatedGroup.h"
#include "stage/activation/ActivatedSwitch.h"
#include "stage/activation/ActivationCaster.h"
#include "stage/activation/ActivationUIEventReceiver.h"
#include "stage/activation/ActivationUIEventTrigger.h"
#include "stage/activation/Activator.h"
#include "stage/activation/CollisionActivator.h"
#include "stage/levels/DefaultLevelAssetsProvider.h"
#include "stage/levels/DefaultLevelCore.h"
#include "stage/levels/DefaultReplacementUnit.h"
#include "stage/levels/DefaultReplacementUnitGroup.h"
#include "stage/levels/LevelLoader.h"
#include "stage/levels/LevelSettings.h"
#include "stage/levels/ReplacementSettingsTable.h"
#include "support/Harness.h"
#include "support/Spy.h"
#include "ui/MainSceneUI.h"

namespace morvella {

// Writes each request it receives to the journal.
class RecordingReceiver : public ActivationUIEventReceiver {
public:
    // Journals the request as its number, so a request the data gives as 4 shows up as the line
    // "receive 4". Tests can then compare both the value and how often it arrived.
    void Receive(UIEventRequest request) override {
        testing::Journal().push_back("receive " + std::to_string(static_cast<int>(request)));
    }
};
// Template JSON names components by type, so the class must be registered before a description can
// ask for "RecordingReceiver".
MV_REGISTER_COMPONENT(RecordingReceiver);

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using testing::Journal;

// Counts journal entries equal to the whole line, so "A.Awake" does not match a longer or prefixed
// entry. The count runs from the last Journal().clear(), which makes it a running total within
// most tests here.
int CountOf(const std::string& line) {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}

// Builds small scenes by hand out of a level core, units, groups and a box under a camera object.
// Spies in the created templates write to the journal, and the tests read from it what was made
// and when.
class ActivationTest : public ::testing::Test {
protected:
    // The journal, gravity and runtime data are reached through static calls and would carry over
    // from one test to the next. The harness member is constructed before SetUp runs, so these
    // values are applied on top of its setup.
    void SetUp() override {
        Journal().clear();
        engine::Physics::set_gravity({0, 0});
        MVRuntimeData::Initialize();
    }

    // Builds an object tree from JSON text through the same template route that assets use, and
    // returns its root. Malformed text makes the parser throw, which fails the test at once.
    static SceneObject* Make(const char* description) {
        return engine::Instantiate(std::make_shared<engine::Template>(nlohmann::json::parse(description)));
    }
    // The level core with a provider holding `table`.
    static DefaultLevelAssetsProvider* MakeCore(const char* table) {
        SceneObject* object = SceneObject::Create("LevelCore");
        auto* provider = object->AddComponent<DefaultLevelAssetsProvider>();
        provider->repTable = engine::Assets::Get<ReplacementSettingsTable>(table);
        // Units find their table through the core, so a provider alone is not enough. The provider
        // is returned to let a test swap the table later.
        object->AddComponent<DefaultLevelCore>()->settingsProvider = provider;
        return provider;
    }
    static DefaultReplacementUnit* MakeUnit(engine::Transform* parent, int typeIdx, int idx,
                                            bool random = false) {
        // A null parent puts the unit at the scene's root. The `random` flag goes into both the
        // kind and the entry index, so a row can show that neither one is drawn.
        SceneObject* object = SceneObject::Create("Unit", parent);
        auto* unit = object->AddComponent<DefaultReplacementUnit>();
        FormationUnitData data;
        data.typeIdx = {typeIdx, random};
        data.idx = {idx, random};
        unit->SetUnitData(data);
        return unit;
    }
    // A group area of `body` kind (none: no body) holding one unit that makes "A".
    static SceneObject* MakeGroup(const char* name, Vector2 at, std::optional<engine::RigidbodyType> body) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().set_position(at);
        if (body) object->AddComponent<engine::Rigidbody>()->set_bodyType(*body);
        auto* box = object->AddComponent<engine::BoxCollider>();
        // With this size a group at y -30 covers -31 to -29. The distances in the tests below
        // count on that half height of 1.
        box->set_size({2, 2});
        box->set_isTrigger(true);
        auto* group = object->AddComponent<DefaultReplacementUnitGroup>();
        // The unit is handed to the group's list directly. Being its child as well, it stands
        // wherever the group was placed.
        group->units().push_back(MakeUnit(&object->transform(), 0, 0));
        return object;
    }
    // The activation box on a kinematic body, riding under a moving "camera" object.
    SceneObject* MakeBox(Vector2 at, Vector2 size) {
        // Sets the fixture's `camera` and `box`. Tests move the camera and not the box, so the
        // body is carried by its parent as it would be on the rig. A 12 by 20 box at the origin
        // spans y -10 to 10.
        camera = SceneObject::Create("Camera");
        camera->transform().set_position(at);
        SceneObject* object = SceneObject::Create("Box", &camera->transform());
        object->AddComponent<engine::Rigidbody>()->set_bodyType(engine::RigidbodyType::Kinematic);
        box = object->AddComponent<engine::BoxCollider>();
        box->set_size(size);
        box->set_isTrigger(true);
        object->AddComponent<CollisionActivator>();
        return object;
    }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/activation"}};
    // Both pointers stay null until MakeBox runs and point at objects the scene owns, so a test
    // must call MakeBox before it touches them.
    SceneObject* camera = nullptr;
    engine::BoxCollider* box = nullptr;
};

TEST_F(ActivationTest, TheBoxIsTheCameraViewWidenedByItsBias) {
    // The bias joins the camera size before doubling and before the aspect: 2 * (10 + 1) = 22 high
    // and 22 * 0.5625 = 12.375 wide. Adding it to the finished width would give 11.25 + 2 = 13.25
    // instead.
    const Vector2 size = CollisionActivator::BoxSize(10, 0.5625f, {1, 1});
    EXPECT_FLOAT_EQ(size.x, 12.375f);
    EXPECT_FLOAT_EQ(size.y, 22);
}

TEST_F(ActivationTest, UnitsCreateTheirEntryAtTheirWorldPoseOrNothingAtAll) {
    DefaultLevelAssetsProvider* provider = MakeCore("settings/Table");
    SceneObject* parent = SceneObject::Create("Formation");
    parent->transform().set_position({3, 4, 0});
    parent->transform().set_rotation(90);

    struct Row {
        const char* what;
        int typeIdx, idx;
        bool random;
        const char* created;  // null: nothing
    };
    // The first number picks the dictionary and the second the entry in it. The rows cover both
    // ends of each range, then an entry and a kind that exist but hold nothing usable.
    const Row rows[] = {
        {"first common", 0, 0, false, "A"},
        {"random flags are not read", 0, 1, true, "B"},
        {"kind past the table", 9, 0, false, nullptr},
        {"negative kind", -1, 0, false, nullptr},
        {"index past the dictionary", 0, 2, false, nullptr},
        {"negative index", 0, -1, false, nullptr},
        {"entry without template", 2, 0, false, nullptr},
        {"kind without dictionary", 3, 0, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Journal().clear();
        DefaultReplacementUnit* unit = MakeUnit(&parent->transform(), row.typeIdx, row.idx, row.random);
        // Under a parent at (3, 4) turned by 90 degrees, the local (1, 0) points up, which gives
        // the world position (3, 5) and the angle 90 + 10 = 100. A unit that used its local pose
        // would miss all three checks.
        unit->transform().set_localPosition({1, 0, 0});
        unit->transform().set_localRotation(10);
        unit->Activate();
        if (!row.created) {
            // The whole journal must be empty, so a failed lookup may not fall back to another
            // entry either.
            EXPECT_EQ(Journal(), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(Journal().front(), std::string(row.created) + ".Awake");
        SceneObject* made = engine::FindObject(row.created);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->transform().parent(), nullptr);
        EXPECT_NEAR(made->transform().position().x, 3, 1e-4f);
        EXPECT_NEAR(made->transform().position().y, 5, 1e-4f);
        EXPECT_NEAR(made->transform().rotation(), 100, 1e-3f);
        EXPECT_EQ(unit->transform().parent(), &parent->transform()) << "the unit stays";
        // Removed at once and not at the end of a frame, so a later row's search by name cannot
        // find this object. The units themselves pile up under the parent, but each is activated
        // just once.
        engine::DestroyImmediate(made);
    }

    // A level without its own table keeps the scene's.
    provider->repTable = engine::Assets::Get<ReplacementSettingsTable>("settings/SceneTable");
    // The provider already holds the scene's table when the level is loaded. If loading copied the
    // level's missing table over it, the unit below would find no "S" to create.
    SceneObject::Create("Loader")->AddComponent<LevelLoader>()->LoadLevel(
        *engine::Assets::Get<LevelSettings>("settings/NoTable"));
    Journal().clear();
    MakeUnit(nullptr, 0, 0)->Activate();
    EXPECT_EQ(CountOf("S.Awake"), 1);

    // Without a level core nothing is made.
    engine::DestroyImmediate(engine::FindObject("LevelCore"));
    Journal().clear();
    MakeUnit(nullptr, 0, 0)->Activate();
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    // Counts over the whole test, so it covers the bad rows above as well as the unit without a
    // core.
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0) << "failures are silent";
}

TEST_F(ActivationTest, StaticKinematicAndBodilessGroupsAreCreatedOnlyWhenTheRidingBoxReachesThem) {
    MakeCore("settings/Table");
    MakeBox({0, 0}, {12, 20});
    MakeGroup("Static", {0, -30}, engine::RigidbodyType::Static);
    MakeGroup("Kinematic", {4, -60}, engine::RigidbodyType::Kinematic);
    MakeGroup("Bodiless", {-4, -90}, std::nullopt);
    harness.Step(2);
    EXPECT_EQ(CountOf("A.Awake"), 0) << "all below the box";

    // Running totals, since the journal is not cleared between groups. A group that fired twice
    // would therefore also break the checks for those after it.
    const int expectedAt[] = {1, 2, 3};  // after passing each group
    const float groupY[] = {-30, -60, -90};
    float y = 0;
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        // Down until the box's lower edge is just short of the group's top edge.
        while (y - 10 > groupY[g] + 1 + 0.5f) {
            // Half units are exact in floating point, so the stop is predictable: for the group at
            // -30 the loop ends at y -18.5, with the box's lower edge at -28.5 and the group's top
            // at -29. One step runs per move so that no contact is jumped over.
            y -= 0.5f;
            camera->transform().set_position({0, y, 0});
            harness.Step(1);
        }
        EXPECT_EQ(CountOf("A.Awake"), expectedAt[g] - 1) << "not yet reached";
        // Four more moves take the lower edge 2 units down, from -28.5 to -30.5 for the first
        // group. That is well inside its area, so the result does not hang on an exact touch of
        // edges.
        for (int i = 0; i < 4; ++i) {
            y -= 0.5f;
            camera->transform().set_position({0, y, 0});
            harness.Step(1);
        }
        EXPECT_EQ(CountOf("A.Awake"), expectedAt[g]);
    }
}

TEST_F(ActivationTest, AGroupThatComesBackCreatesAgainButOneInsideAResizedBoxDoesNot) {
    MakeCore("settings/Table");
    MakeBox({0, 0}, {12, 20});
    MakeGroup("Group", {0, -5}, engine::RigidbodyType::Static);
    harness.Step(2);
    ASSERT_EQ(CountOf("A.Awake"), 1) << "inside the box at load: created at once";

    // Joins resize the box; the group stays inside throughout.
    for (Vector2 size : {Vector2{14, 24}, Vector2{20, 34}, Vector2{13, 21}, Vector2{30, 50}}) {
        // The sizes both grow and shrink, but even the smallest, 13 by 21, reaches down to -10.5
        // and still covers the group at -6 to -4. A collider rebuilt on resize must not report
        // that overlap as a new entry.
        box->set_size(size);
        box->set_offset({0, 0});
        harness.Step(1);
    }
    EXPECT_EQ(CountOf("A.Awake"), 1) << "a resize is no leave";

    // The box is now 30 by 50, so at y 60 it spans 35 to 85 and is clear of the group. The steps
    // let the exit register before the box returns; without them there would be no second entry.
    camera->transform().set_position({0, 60, 0});
    harness.Step(2);
    camera->transform().set_position({0, 0, 0});
    harness.Step(2);
    EXPECT_EQ(CountOf("A.Awake"), 2) << "a group keeps no memory";

    // Growing onto a group that was outside is an entry.
    MakeGroup("Far", {0, -40}, engine::RigidbodyType::Static);
    // At 50 high the box ends at -25 and the far group starts at -39, so nothing is due yet.
    harness.Step(2);
    EXPECT_EQ(CountOf("A.Awake"), 2);
    // At 80 high the lower edge drops to -40, one unit past the far group's top at -39. The near
    // group stays inside, so the total rises by one only.
    box->set_size({30, 80});
    harness.Step(2);
    EXPECT_EQ(CountOf("A.Awake"), 3);
}

TEST_F(ActivationTest, ASwitchThatWakesActivatedEndsItsWakeOffAndTheBoxCannotTurnItOnUntilItIsOff) {
    SceneObject* root = Make(R"({"name": "Switch", "position": [0, -3],
        "components": [{"type": "Rigidbody", "_bodyType": 2}, {"type": "BoxCollider"},
                       {"type": "ActivatedSwitch", "activateAtAwake": true, "translateToWorldAtActivation": true,
                        "becameObjects": ["Switch/Birds"]}],
        "children": [{"name": "Birds", "position": [2, 1]}]})");
    auto* activatedSwitch = root->GetComponent<ActivatedSwitch>();
    ASSERT_EQ(activatedSwitch->becameObjects().size(), 1u);
    // Held by pointer because the steps below switch it on and off, and a search by name would
    // miss it while it is off.
    SceneObject* birds = activatedSwitch->becameObjects()[0].get();  // off: not found by name
    ASSERT_NE(birds, nullptr);
    // The description leaves the collider's trigger flag unset, so the switch must have set it
    // while waking.
    EXPECT_TRUE(root->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_TRUE(activatedSwitch->isActivated());
    EXPECT_FALSE(birds->activeSelf());

    MakeBox({0, 0}, {12, 20});
    harness.Step(2);
    // The switch at y -3 lies inside the box from the start, so an entry does happen. It changes
    // nothing, because the switch woke already activated.
    EXPECT_FALSE(birds->activeSelf()) << "the box's Activate is refused while activated";
    EXPECT_FALSE(activatedSwitch->Activate());

    // Turning off comes first, then a full leave and return. The box reports entries, not
    // presence, so a switch turned off under it needs a fresh entry to go on again.
    EXPECT_TRUE(activatedSwitch->Disactivate());
    camera->transform().set_position({0, 60, 0});
    harness.Step(2);
    camera->transform().set_position({0, 0, 0});
    harness.Step(2);
    EXPECT_TRUE(activatedSwitch->isActivated());
    EXPECT_TRUE(birds->activeSelf());
    EXPECT_EQ(birds->transform().parent(), nullptr) << "moved to the scene's root";
    // The birds keep their world place when detached: the switch at (0, -3) plus their local (2,
    // 1) gives (2, -2). Keeping the local position instead would leave them at (2, 1).
    EXPECT_FLOAT_EQ(birds->transform().position().x, 2);
    EXPECT_FLOAT_EQ(birds->transform().position().y, -2);

    // Off again: the detached object too.
    EXPECT_TRUE(activatedSwitch->Disactivate());
    EXPECT_FALSE(birds->activeSelf());
}

TEST_F(ActivationTest, TheActivatorTurnsOnOnlyWhileAllowedAndOffWhateverTheFlagUnlessRefused) {
    // The activator with its detectors bound in data, and casters that note their events.
    SceneObject* rig = Make(R"({"name": "Rig",
        "components": [{"type": "Activator"}],
        "children": [
          {"name": "Lower", "components": [{"type": "TriggerDetector",
             "onEnter": [{"target": "Rig", "method": "OnEnterBelowDetector"}]}]},
          {"name": "Upper", "components": [{"type": "TriggerDetector",
             "onExit": [{"target": "Rig", "method": "OnExitAboveDetector"}]}]}]})");
    auto* activator = rig->GetComponent<Activator>();
    auto* lower = engine::FindObject("Rig/Lower")->GetComponent<TriggerDetector>();
    auto* upper = engine::FindObject("Rig/Upper")->GetComponent<TriggerDetector>();
    // Collects what the activator itself announces, in order. The casters' own events go to the
    // journal instead, so the two can be checked apart.
    std::vector<std::string> raised;
    activator->onActivate().AddListener(
        [&](ActivatedObject* o) { raised.push_back("on " + o->sceneObject()->name()); });
    activator->onDisactivate().AddListener(
        [&](ActivatedObject* o) { raised.push_back("off " + o->sceneObject()->name()); });

    SceneObject* casters = Make(R"({"name": "Casters", "children": [
        {"name": "Plain", "components": [{"type": "BoxCollider"}, {"type": "ActivationCaster", "activateAtAwake": true,
           "onActivate": [{"target": "Casters/Plain", "method": "OnPress"}]}, {"type": "Spy", "label": "plain"}]},
        {"name": "Keeper", "components": [{"type": "BoxCollider"},
           {"type": "ActivationCaster", "dontDisactivation": true}]}]})");
    ASSERT_NE(casters, nullptr);
    auto* plainCollider = engine::FindObject("Casters/Plain")->GetComponent<engine::BoxCollider>();
    auto* keeperCollider = engine::FindObject("Casters/Keeper")->GetComponent<engine::BoxCollider>();
    auto* plain = plainCollider->sceneObject()->GetComponent<ActivationCaster>();
    auto* keeper = keeperCollider->sceneObject()->GetComponent<ActivationCaster>();
    EXPECT_FALSE(plain->isActivated()) << "a caster's wake ignores activateAtAwake";
    EXPECT_FALSE(plainCollider->isTrigger()) << "and leaves its collider as it is";

    // Before the in-air state nothing turns on, but leaving the upper detector still turns off.
    MVRuntimeData::set_CanActivateObject(false);
    // The detector events are invoked by hand, so this test needs no overlap and no physics step.
    // The bindings in the JSON carry the call on to the activator.
    lower->OnEnter().Invoke(plainCollider);
    EXPECT_FALSE(plain->isActivated());
    // A direct call skips the activator and its flag. It leaves no "on Plain" in `raised`, which
    // is why the list below holds just the "off" entry.
    plain->Activate();
    Journal().clear();
    upper->OnExit().Invoke(plainCollider);
    EXPECT_FALSE(plain->isActivated());
    EXPECT_EQ(raised, std::vector<std::string>{"off Plain"});

    MVRuntimeData::set_CanActivateObject(true);
    lower->OnEnter().Invoke(plainCollider);
    lower->OnEnter().Invoke(plainCollider);  // already on: nothing more
    EXPECT_TRUE(plain->isActivated());
    EXPECT_EQ(Journal(), std::vector<std::string>{"plain.OnPress"}) << "the caster raised its event once";

    lower->OnEnter().Invoke(keeperCollider);
    upper->OnExit().Invoke(keeperCollider);
    lower->OnEnter().Invoke(keeperCollider);
    EXPECT_TRUE(keeper->isActivated()) << "refuses to turn off, and is not turned on again";
    // Five enter and exit calls since the flag was set add just two entries: the repeated enter of
    // Plain, and Keeper's refused exit and second enter, are not announced.
    EXPECT_EQ(raised, (std::vector<std::string>{"off Plain", "on Plain", "on Keeper"}));

    // Colliders without an activated object are ignored.
    lower->OnEnter().Invoke(engine::FindObject("Rig")->AddComponent<engine::BoxCollider>());
    // A null collider must be tolerated too; the unchanged count of 3 covers both calls.
    lower->OnEnter().Invoke(nullptr);
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(ActivationTest, ARandomGroupDrawsIndexThenAngleEntryByEntryAndNoAngleWithoutTemplate) {
    SceneObject* object = Make(R"({"name": "Flock", "position": [10, 5], "rotation": 90,
        "components": [{"type": "ActivatedGroup", "replaceSettings": "settings/Birds", "replaceDatas": [
            {"indexIsRandom": true, "position": [1, 0, 0], "minRotation": -30, "maxRotation": 30},
            {"selectedIndex": 1, "position": [2, 0, 0], "minRotation": 0, "maxRotation": 90},
            {"indexIsRandom": true, "position": [3, 0, 0], "minRotation": -30, "maxRotation": 30},
            {"selectedIndex": 2, "position": [4, 0, 0], "minRotation": 100, "maxRotation": 200},
            {"selectedIndex": 7, "position": [5, 0, 0], "minRotation": 0, "maxRotation": 90}]}]})");
    auto* group = object->GetComponent<ActivatedGroup>();
    const auto& settings = group->replaceSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetNames(), (std::vector<std::string>{"Crow", "Hole", "Gull"}));
    // A bad index gives a placeholder name but a null object, so callers have to test the object
    // and not the name.
    EXPECT_EQ(settings->GetNameAt(3), "out of range");
    EXPECT_EQ(settings->GetObjectAt(-1), nullptr);

    // The same draws by hand: index and angle for the first entry, nothing for the hole, index
    // (and an angle only when it finds a template) for the third, an angle for the fourth.
    const engine::Random::State start{11, 22, 33, 44};
    engine::Random::set_state(start);
    struct Made {
        const char* name;
        float x, y, angle;
    };
    std::vector<Made> expected;
    // Template names by index, matching Crow, Hole and Gull in the settings. The null stands for
    // Hole, which has a name but no template.
    const char* names[] = {"A", nullptr, "B"};
    int index = engine::Random::Range(0, 3);
    // The group's 90 degree turn sends local (1, 0) to (10, 6), and likewise (3, 0) to (10, 8) and
    // (4, 0) to (10, 9). The angle is drawn only inside the branch, so a hole uses up one draw and
    // not two.
    if (names[index]) expected.push_back({names[index], 10, 6, engine::Random::Range(-30.f, 30.f)});
    index = engine::Random::Range(0, 3);
    if (names[index]) expected.push_back({names[index], 10, 8, engine::Random::Range(-30.f, 30.f)});
    // A fixed index costs no draw, so only the angle is taken here. The second entry picks the
    // hole and the fifth an index past the list; both are skipped without touching the generator.
    expected.push_back({"B", 10, 9, engine::Random::Range(100.f, 200.f)});
    const engine::Random::State after = engine::Random::state();

    // Rewinds to the same start, so the group has to repeat the draws made by hand in the same
    // order. One extra or missing draw would shift the later angles and the final state.
    engine::Random::set_state(start);
    Journal().clear();
    ASSERT_TRUE(group->Activate());
    EXPECT_EQ(engine::Random::state().s0, after.s0);
    EXPECT_EQ(engine::Random::state().s3, after.s3) << "no other draws";
    std::vector<SceneObject*> made;
    for (auto* spy : engine::FindObjectsOfType<testing::Spy>()) made.push_back(spy->sceneObject());
    ASSERT_EQ(made.size(), expected.size());
    // The order in which the search returns objects is not relied on. `expected` was filled with
    // rising y (6, 8, 9), so sorting by y lines up the pairs.
    std::sort(made.begin(), made.end(), [](SceneObject* a, SceneObject* b) {
        return a->transform().position().y < b->transform().position().y;
    });
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i]->name(), expected[i].name);
        EXPECT_EQ(made[i]->transform().parent(), nullptr);
        EXPECT_NEAR(made[i]->transform().position().x, expected[i].x, 1e-4f);
        EXPECT_NEAR(made[i]->transform().position().y, expected[i].y, 1e-4f);
        EXPECT_FLOAT_EQ(made[i]->transform().rotation(), expected[i].angle)
            << "about z, not the group's turn";
    }

    // An empty list's random index finds nothing.
    EXPECT_EQ(ReplaceObjectSettings().GetObjectAt(ReplaceObjectSettings().GetRandomIndex()), nullptr);
}

TEST_F(ActivationTest, ATutorialTriggerHandsItsRequestToTheHudsReceiverEachTime) {
    auto* trigger = SceneObject::Create("Tutorial")->AddComponent<ActivationUIEventTrigger>();
    trigger->Activate();  // no HUD
    Make(R"({"name": "HUD", "components": [{"type": "MainSceneUI"}]})");
    trigger->Activate();  // a HUD without receiver
    EXPECT_EQ(Journal(), std::vector<std::string>{});

    // The first HUD has to be gone at once, or the trigger could find it, with no receiver,
    // instead of the one made below.
    engine::DestroyImmediate(engine::FindObject("HUD"));
    SceneObject* tutorial =
        Make(R"({"name": "Tutorial2", "components": [{"type": "ActivationUIEventTrigger", "_uiEvent": 4}]})");
    Make(R"({"name": "HUD", "components": [{"type": "MainSceneUI", "_activationUIEventReceiver": "HUD"},
                                           {"type": "RecordingReceiver"}]})");
    tutorial->GetComponent<ActivationUIEventTrigger>()->Activate();
    // The second call must deliver again: the trigger keeps no record of having fired, unlike a
    // switch, which refuses while it is on.
    tutorial->GetComponent<ActivationUIEventTrigger>()->Activate();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"receive 4", "receive 4"}));
}

}  // namespace
}  // namespace morvella
