// The stage's main object: its start after the level scene, the state machine, the states'
// flags, pause and the random state of the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "chain/oldcontrollers/MVController.h"
#include "core/helpers/RNGStateStack.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/activation/ActivatedObject.h"
#include "stage/activation/ActivationEventTrigger.h"
#include "stage/levels/LevelSettings.h"
#include "stage/messages/BaseMessagePost.h"
#include "stage/objects/Elite.h"
#include "stage/states/BaseGameStateObject.h"
#include "stage/states/NearGround.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace morvella {

// A state that writes its entry, update and exit to the journal.
class SpyState : public BaseGameStateObject {
public:
    std::string label;
    // The label is read from the asset's own "label" field, so two assets of this one type can be
    // told apart in the journal, as "enter A" and "enter B".
    void Reflect(engine::Reflector& r) override { r("label", label); }
    void OnEnter(GameMain& main) override {
        // The entry goes to the base class before it is written down. This class keeps nothing of
        // main itself, yet a test later reads gameMain() from the asset.
        BaseGameStateObject::OnEnter(main);
        testing::Journal().push_back("enter " + label);
    }
    void OnExit() override { testing::Journal().push_back("exit " + label); }
};
MV_REGISTER_ASSET(SpyState);

// A marker of the second family, named after the state it stands for.
class TestMarker : public ActivatedObject {
protected:
    // Both hooks are empty, so a state reached after main's OnActivate() comes from the name of
    // the marker's object and not from anything the marker does.
    void OnActivate() override {}
    void OnDisactivate() override {}
};
MV_REGISTER_COMPONENT(TestMarker);

namespace {

using State = GameMain::StateIs;

// Drives a real stage through the harness. SetUp picks the settings and a default waypoint and
// counts three global events, the helpers start the stage and the fall, and TearDown unhooks the
// counters and then leaves the stage. Tests that need another waypoint select it before they start
// the stage.
class GameMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is shared by everything that writes to it and outlives a single test, so
        // entries left by an earlier test would break an exact comparison.
        testing::Journal().clear();
        engine::Physics::set_gravity({0, -9.81f});
        settings = engine::Assets::Get<MVGameSettings>("settings/game/GameSettings");
        ASSERT_NE(settings, nullptr);
        MVGameSettings::set_main(settings);
        // The default is a level that brings its own random state, so the start does not depend on
        // what was drawn before.
        Select("Locked");
        // The events are global and the lambdas hold this fixture, so the ids are kept and the
        // listeners removed before the fixture is gone.
        startId = MVRuntimeEvents::OnStartGame().AddListener([this] { ++started; });
        endId = MVRuntimeEvents::OnEndGame().AddListener([this] { ++ended; });
        releaseId =
            MVRuntimeEvents::OnReleaseCharacter().AddListener([this](PeltoCharacter*) { ++released; });
    }
    void TearDown() override {
        // The listeners go before the stage is left, so the end of the game caused by this
        // teardown is not counted. A test that checks ended leaves the stage itself.
        MVRuntimeEvents::OnStartGame().RemoveListener(startId);
        MVRuntimeEvents::OnEndGame().RemoveListener(endId);
        MVRuntimeEvents::OnReleaseCharacter().RemoveListener(releaseId);
        harness.Load("Main_Level");  // leaves the stage: its object's destroy runs
        harness.Step(1);
    }
    // Selects a waypoint of the test route by id; "" selects none.
    void Select(const std::string& id) {
        auto list = settings->waypointDataList();
        list->set_selected(id.empty() ? nullptr : list->GetWaypointData(id));
    }
    std::shared_ptr<LevelSettings> Level(const char* name) {
        return engine::Assets::Get<LevelSettings>(std::string("settings/game/") + name);
    }
    // The stage scene, its first frame, then the level scene and the start sequence's frame.
    GameMain* StartStage() {
        harness.Load("Stage");
        // This frame lets the stage object begin waiting for a level. Without it the level load
        // below would come too early and the state would stay None.
        harness.Step(1);
        // Additive keeps the stage scene; a plain load of the same level scene is how the tests
        // leave the stage.
        harness.Load("Main_Level", engine::LoadSceneMode::Additive);
        harness.Step(1);
        return GameMain::instance();
    }
    void TapToStart() {
        harness.Tap({270, 480});
        // The fall begins about 0.25 s after the tap, so the helper polls for up to 60 frames
        // instead of expecting it at once. A failed assertion here ends only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(
            harness.StepUntil([] { return GameMain::instance()->currentStateIs() == State::InAir; }, 60));
    }
    std::vector<State> Emissions(GameMain& main) {
        // Records changes from this point on, in the fixture's emitted list. The current state is
        // not replayed to a new subscriber: subscribed after the start, the list lacks PickedUp
        // and begins with InAir.
        main.GetObservableToChangeState().Subscribe([this](State s) { emitted.push_back(s); }).AddTo(&main);
        return {};
    }

    // Declared first, so it is built before the other members and destroyed after them; the
    // settings pointer is released while the harness still exists.
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    std::shared_ptr<MVGameSettings> settings;
    std::vector<State> emitted;
    int started = 0, ended = 0, released = 0;
    // The ids have defaults because TearDown runs even when an assertion in SetUp stops it before
    // the listeners are added.
    engine::EngineEvent<>::ListenerId startId{}, endId{};
    engine::EngineEvent<PeltoCharacter*>::ListenerId releaseId{};
};

TEST_F(GameMainTest, TheStartWaitsForALevelSceneLoadedAfterItsWaitBegan) {
    // A level scene loaded before the stage object's first frame does not count.
    harness.Load("Stage");
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    // Ten frames rule out a start that is merely late: the early level load is really ignored.
    harness.Step(10);
    GameMain* main = GameMain::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->currentStateIs(), State::None);
    EXPECT_EQ(started, 0);

    // The same scene loaded again now counts, because the wait has begun, and a single frame is
    // enough to reach PickedUp.
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    EXPECT_EQ(main->currentStateIs(), State::PickedUp);
    EXPECT_EQ(started, 1);
    ASSERT_NE(main->initialCharacter(), nullptr);
    EXPECT_EQ(main->initialCharacter()->state(), PeltoCharacter::State::Master);
    EXPECT_TRUE(MVRuntimeData::CanStartGame());
    EXPECT_FALSE(MVRuntimeData::CanConnectCharacter());
    EXPECT_FALSE(MVRuntimeData::IsTrackingCameraToPlayer());
}

TEST_F(GameMainTest, ChangeStateExitsSetsEntersAndEmitsInThatOrder) {
    // No frame is stepped in this test body, so the start sequence does not interfere and the
    // journal holds only what the calls below cause.
    harness.Load("StateTable");
    GameMain* main = GameMain::instance();
    ASSERT_NE(main, nullptr);
    main->GetObservableToChangeState()
        .Subscribe([main](State s) {
            // Writes the emitted state beside the one main reports at that moment. Equal numbers
            // show that the new state was already set when it was emitted.
            testing::Journal().push_back("emit " + std::to_string(static_cast<int>(s)) + " current " +
                                         std::to_string(static_cast<int>(main->currentStateIs())));
        })
        .AddTo(main);

    main->ChangeState(State::PickedUp);
    main->ChangeState(State::PickedUp);  // the same state: nothing
    main->ChangeState(State::InAir);     // the first matching row wins
    main->ChangeState(State::CitySky);   // no row: still set and emitted
    // CitySky has no row in the table, so there is no current row at all. NearGround below
    // differs: its row exists but holds no state object.
    EXPECT_EQ(main->GetCurrentState(), nullptr);
    main->ChangeState(State::NearGround);  // a row without a state object
    ASSERT_NE(main->GetCurrentState(), nullptr);
    EXPECT_EQ(main->GetCurrentState()->stateObject, nullptr);
    main->ChangeState(State::PickedUp);

    // PickedUp is 1, InAir 2, CitySky 3 and NearGround 4. B is exited on the way to CitySky
    // although nothing is entered there, and the last "enter A" has no exit before it because
    // NearGround has no state object to leave.
    const std::vector<std::string> expected{
        "enter A", "emit 1 current 1", "exit A",           "enter B", "emit 2 current 2",
        "exit B",  "emit 3 current 3", "emit 4 current 4", "enter A", "emit 1 current 1"};
    EXPECT_EQ(testing::Journal(), expected);
    // Getting the asset again yields the object the state table uses, so the stage it was entered
    // with can be read from it.
    auto spyA = engine::Assets::Get<SpyState>("settings/game/states/SpyA");
    EXPECT_EQ(spyA->gameMain(), main);
}

TEST_F(GameMainTest, AStateAssetOutlivesTheStageWithAWeakHandle) {
    GameMain* main = StartStage();
    ASSERT_NE(main, nullptr);
    // Holding the state here keeps it alive past the stage. Its link to the stage must then read
    // as null instead of pointing at a destroyed object.
    auto picked = main->GetCurrentState()->stateObject;
    EXPECT_EQ(picked->gameMain(), main);
    harness.Load("Main_Level");
    harness.Step(1);
    EXPECT_EQ(picked->gameMain(), nullptr);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), GameMain::BaseFixedStep);
}

TEST_F(GameMainTest, OnlyTheFirstTapStartsTheFall) {
    GameMain* main = StartStage();
    // Subscribed after the start and before the first tap, so the list shows exactly what the taps
    // cause.
    Emissions(*main);
    engine::HingeJoint* hinge = main->startConnection();
    ASSERT_NE(hinge, nullptr);
    harness.Tap({270, 480});
    harness.Tap({270, 480});  // during the start routine
    EXPECT_EQ(main->currentStateIs(), State::PickedUp) << "the whistle, then 0.25 s";
    EXPECT_TRUE(hinge->enabled());
    // Twenty frames at 60 per second are about 0.33 s, enough to pass the 0.25 s delay.
    harness.Step(20);
    EXPECT_EQ(main->currentStateIs(), State::InAir);
    EXPECT_FALSE(hinge->enabled());
    // A third tap, now in the air, must not release the character again or emit another state; the
    // counts below are read after it.
    harness.Tap({270, 480});
    harness.Step(30);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(emitted, std::vector<State>{State::InAir});
    // The permissions that must be on during the fall. Connecting and camera tracking were still
    // off in PickedUp. A failure reports only "flag", so the list has to be checked by hand to
    // find which one.
    for (bool flag :
         {MVRuntimeData::IsChangedCameraSizeAtConnection(), MVRuntimeData::IsTrackingCameraToPlayer(),
          MVRuntimeData::CanConnectCharacter(), MVRuntimeData::CanControlPlayer(),
          MVRuntimeData::CanDisconnectCharacters(), MVRuntimeData::CanAdjustPosition(),
          MVRuntimeData::CanAdjustFallingVelocity(), MVRuntimeData::CanAdjustTailCharacter(),
          MVRuntimeData::CanChangeUnderside(), MVRuntimeData::CanActivateObject(),
          MVRuntimeData::CanGetItem(), MVRuntimeData::CanPlayCharacterSE(), MVRuntimeData::CanPlaySEAttach()})
        EXPECT_TRUE(flag);
    // Still off during the fall; it is on once the machine reaches AlmostGround.
    EXPECT_FALSE(MVRuntimeData::CanCountPassedThroat());
}

TEST_F(GameMainTest, MarkersAndActivatedObjectsMoveTheMachineByName) {
    GameMain* main = StartStage();
    TapToStart();
    BaseMessagePost* post = BaseMessagePost::instance();
    ASSERT_NE(post, nullptr);
    // A posted name that matches no state is ignored and leaves the machine where it was.
    post->Post("Nothing");
    EXPECT_EQ(main->currentStateIs(), State::InAir);

    auto* trigger = engine::FindObject("CityMarker")->GetComponent<ActivationEventTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Activating the scene's own trigger is enough to change the state here, while the loop below
    // hands its markers to main directly.
    trigger->Activate();
    EXPECT_EQ(main->currentStateIs(), State::CitySky);
    EXPECT_FALSE(MVRuntimeData::IsChangedCameraSizeAtConnection());

    struct Case {
        const char* name;
        State expected;
    };
    // The unknown name comes first, while the machine is in CitySky, so an unchanged state shows
    // that it was ignored. The two known names then move it on.
    for (const Case& c : {Case{"Somewhere", State::CitySky}, Case{"NearGround", State::NearGround},
                          Case{"IntoTheMouth", State::IntoTheMouth}}) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* object = engine::SceneObject::Create(c.name);
        auto* marker = object->AddComponent<TestMarker>();
        EXPECT_TRUE(marker->Activate());
        EXPECT_FALSE(marker->Activate()) << "once only";
        main->OnActivate(marker);
        EXPECT_EQ(main->currentStateIs(), c.expected);
    }
    main->OnActivate(nullptr);
    EXPECT_EQ(main->currentStateIs(), State::IntoTheMouth);
}

TEST_F(GameMainTest, NearGroundKeepsTheFaceUnderTheHeadWithinItsBounds) {
    GameMain* main = StartStage();
    TapToStart();
    PeltoCharacter* head = main->initialCharacter();
    MVRuntimeData::set_PlayerObject(head);
    engine::Transform* face = Elite::instance()->entireTransform();
    // A kinematic body is not moved by gravity or joints, so the head stays where the test puts it
    // while the frame runs.
    head->sceneObject()->GetComponent<engine::Rigidbody>()->set_bodyType(engine::RigidbodyType::Kinematic);
    head->transform().set_position({35, 0, 0});
    harness.Step(1);
    EXPECT_FLOAT_EQ(face->position().x, 0) << "only while near the ground";

    main->OnPassLineOfNearGround();
    for (float x : {35.0f, -7.5f, -60.0f}) {
        head->transform().set_position({x, 0, 0});
        harness.Step(1);
        // The face follows the head's x within -20 and 20: 35 gives 20, -7.5 stays -7.5 and -60
        // gives -20.
        EXPECT_FLOAT_EQ(face->position().x, std::clamp(x, -20.0f, 20.0f)) << x;
        EXPECT_FLOAT_EQ(face->position().y, -100) << "y stays";
    }

    // Bounds authored the wrong way round hold the face between them all the same.
    auto state = engine::Assets::Get<NearGround>("settings/game/states/NearGround");
    ASSERT_NE(state, nullptr);
    // The swap acts on the asset the running state uses, so it takes effect at once and has to be
    // undone at the end. std::clamp is undefined when its lower bound exceeds the upper one, so
    // the state has to order the two itself; the expected values here use ordered literals.
    std::swap(state->min, state->max);
    for (float x : {35.0f, -7.5f, -60.0f}) {
        head->transform().set_position({x, 0, 0});
        harness.Step(1);
        EXPECT_FLOAT_EQ(face->position().x, std::clamp(x, -20.0f, 20.0f)) << "swapped, " << x;
    }
    std::swap(state->min, state->max);
}

TEST_F(GameMainTest, PauseStoresOnceAndUnpauseRestores) {
    GameMain* main = StartStage();
    main->Unpause();  // without a pause: nothing
    EXPECT_FALSE(main->isPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    TapToStart();
    ASSERT_TRUE(MVRuntimeData::CanControlPlayer());

    main->Pause();
    EXPECT_TRUE(main->isPaused());
    EXPECT_FALSE(MVRuntimeData::CanControlPlayer());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-8f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), GameMain::BaseFixedStep) << "the step is not touched";
    const engine::Vector3 before = main->initialCharacter()->transform().position();
    // Half a second of frames. At full speed a free fall from rest under the fixture's gravity
    // would cover about 1.2 units in that time, far above the tolerance below.
    harness.Step(30);
    EXPECT_LT((main->initialCharacter()->transform().position() - before).magnitude(), 1e-4f)
        << "physics stands";

    main->Pause();  // a second pause must not store the paused values
    // Had the second pause stored its own surroundings, this would bring back a scale of 1e-8 and
    // no control of the player.
    main->Unpause();
    EXPECT_FALSE(main->isPaused());
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    main->Unpause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameMainTest, APauseInSlowMotionGivesBackTheSlowScaleAndTheWaitStandsStill) {
    GameMain* main = StartStage();
    TapToStart();
    int enteredSlow = 0, exitedSlow = 0;
    auto enterId = MVRuntimeEvents::OnEnterSlowmotion().AddListener([&] { ++enteredSlow; });
    auto exitId = MVRuntimeEvents::OnExitSlowmotion().AddListener([&] { ++exitedSlow; });
    main->OnPassLineOfAlmostGround();
    EXPECT_EQ(enteredSlow, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    // The fixed step shrinks with the time scale, so physics still takes as many steps per real
    // second and slow motion stays smooth.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.1f * GameMain::BaseFixedStep);
    EXPECT_FALSE(MVRuntimeData::IsTrackingCameraToPlayer());
    EXPECT_TRUE(MVRuntimeData::CanCountPassedThroat());

    harness.Step(6);  // 0.1 s of the level's 0.5 s
    main->Pause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-8f);
    harness.Step(120);  // two seconds behind the pause form
    EXPECT_EQ(main->currentStateIs(), State::AlmostGround) << "the wait stands still while paused";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-8f) << "never full speed behind the pause";
    main->Unpause();
    // Unpausing gives back the scale that was in force when the pause began, here 0.1 and not 1.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.1f * GameMain::BaseFixedStep);

    // With the 6 frames before the pause this makes 26 of the 30 that 0.5 s needs, so the state
    // must still hold.
    harness.Step(20);
    EXPECT_EQ(main->currentStateIs(), State::AlmostGround);
    // About four more frames finish the wait. It runs in real time: counted in slowed time, 0.5 s
    // would take some 300 frames and miss this limit.
    ASSERT_TRUE(harness.StepUntil([&] { return main->currentStateIs() == State::IntoTheMouth; }, 20));
    EXPECT_EQ(exitedSlow, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), GameMain::BaseFixedStep);
    EXPECT_FALSE(MVRuntimeData::CanControlPlayer());
    EXPECT_FALSE(MVRuntimeData::CanConnectCharacter());
    EXPECT_TRUE(MVRuntimeData::CanDisconnectCharacters());
    MVRuntimeEvents::OnEnterSlowmotion().RemoveListener(enterId);
    MVRuntimeEvents::OnExitSlowmotion().RemoveListener(exitId);
}

TEST_F(GameMainTest, ALockedLevelSetsItsStateAndLeavingPutsTheOldOneBack) {
    const engine::Random::State before{7, 8, 9, 10};
    harness.Load("Stage");
    harness.Step(1);
    // Set after the stage's first frame and before the level arrives, so this is the state the
    // start finds and has to put back later.
    engine::Random::set_state(before);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    ASSERT_NE(GameMain::instance()->initialCharacter(), nullptr);
    EXPECT_TRUE(RNGStateStack::isStacked());
    EXPECT_EQ(Level("Locked")->rngState(), (engine::Random::State{101, 202, 303, 404})) << "locked: kept";
    // The start replaced the running state with the level's own, so the earlier one is now only on
    // the stack until the stage is left.
    EXPECT_NE(engine::Random::state(), before);

    harness.Load("Main_Level");
    harness.Step(1);
    EXPECT_FALSE(RNGStateStack::isStacked());
    EXPECT_EQ(engine::Random::state(), before);
}

TEST_F(GameMainTest, WithDebugTheStartTapSwitchesTheOlderConstantForceOn) {
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        GameMain* main = StartStage();
        engine::SceneObject* older = engine::SceneObject::Create("Older");
        auto* controller = older->AddComponent<MVKinematicGameObjectController>();
        controller->set_enableConstantForce(false);
        controller->set_enabled(false);
        engine::ReadContext context("test");
        context.objectsByPath["Older"] = older;
        // Sets the stage's serialized fields by name, as loading a scene would. The controller is
        // given as a path, which is looked up in the context.
        engine::ReadFields(nlohmann::json{{"_debug", debug}, {"_kinematicObjectController", "Older"}}, *main,
                           context);
        // References are filled in only here, so this has to come before the controller is checked
        // or the tap is made.
        context.ResolveDeferred();
        ASSERT_EQ(main->kinematicObjectController(), controller);
        TapToStart();
        EXPECT_EQ(controller->enableConstantForce(), debug);
        // Removes the object at once, so the second round starts without the first round's
        // controller.
        engine::DestroyImmediate(older);
    }
}

TEST_F(GameMainTest, AnUnlockedLevelRecordsTheStateItStartedFrom) {
    Select("Unlocked");
    auto level = Level("Unlocked");
    // The start overwrites this value in the level asset, so it is kept and put back at the end.
    const engine::Random::State authored = level->rngState();
    const engine::Random::State before{21, 22, 23, 24};
    harness.Load("Stage");
    harness.Step(1);
    engine::Random::set_state(before);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    // An unlocked level works the other way round from a locked one: the running state is written
    // into the level instead of the level's state being made the running one.
    EXPECT_EQ(level->rngState(), before);
    level->set_rngState(authored);
}

TEST_F(GameMainTest, WithoutALevelNothingIsHungAndNothingRestored) {
    Select("");
    // Leaves a mark on the stack beforehand, so the test can see that a start without a level
    // clears it.
    RNGStateStack::Push({1, 1, 1, 1});
    GameMain* main = StartStage();
    EXPECT_TRUE(harness.log().Contains("no level selected"));
    EXPECT_FALSE(RNGStateStack::isStacked()) << "the mark is cleared";
    EXPECT_EQ(main->initialCharacter(), nullptr);
    EXPECT_EQ(main->currentStateIs(), State::PickedUp);
    // Taken after the start and compared after leaving: a mark still in place could have brought
    // back the pushed state of four ones.
    const engine::Random::State running = engine::Random::state();
    harness.Load("Main_Level");
    harness.Step(1);
    EXPECT_EQ(engine::Random::state(), running) << "nothing restored";

    // This waypoint does have a level, but one without candidates. The stage still reaches
    // PickedUp, only without a character. main is assigned again because the former stage object
    // is gone.
    Select("NoFirsts");
    main = StartStage();
    EXPECT_TRUE(harness.log().Contains("no first-character candidates"));
    EXPECT_EQ(main->initialCharacter(), nullptr);
    EXPECT_EQ(main->currentStateIs(), State::PickedUp);
}

TEST_F(GameMainTest, ALockedLevelDrawsTheSameFirstCharacterWhateverCameBefore) {
    std::vector<std::string> firsts;
    std::vector<engine::Random::State> after;
    for (engine::Random::State s : {engine::Random::State{3, 1, 4, 1}, engine::Random::State{9, 9, 9, 9}}) {
        engine::Random::set_state(s);
        // The extra draws move each round further along its own sequence, so the two starts share
        // nothing but the level.
        for (int i = 0; i < 5; ++i) (void)engine::Random::value();
        GameMain* main = StartStage();
        ASSERT_NE(main->initialCharacter(), nullptr);
        firsts.push_back(main->initialCharacter()->ObjectID());
        // Read before leaving, because leaving puts the round's earlier state back. Equal values
        // also show that both starts made the same draws, not just that they picked the same
        // character.
        after.push_back(engine::Random::state());
        harness.Load("Main_Level");
        harness.Step(1);
    }
    EXPECT_EQ(firsts[0], firsts[1]);
    EXPECT_EQ(after[0], after[1]);
}

TEST_F(GameMainTest, ADerivedOrNestedFigureTemplateStillGivesTheFirstCharacter) {
    // Derived: the figure template is another's with an override naming another ragdoll.
    // Nested: the figure's AnimationCharacter sits on a child of the template's root.
    for (const char* id : {"Derived", "Nested"}) {
        SCOPED_TRACE(id);
        Select(id);
        GameMain* main = StartStage();
        ASSERT_NE(main->initialCharacter(), nullptr);
        EXPECT_EQ(main->initialCharacter()->ObjectID(), "Maid") << "the figure's own ragdoll";
        EXPECT_FALSE(harness.log().Contains("names no character"));
        // Leaves the stage between rounds, so the second template is met by a fresh start.
        harness.Load("Main_Level");
        harness.Step(1);
    }
}

}  // namespace
}  // namespace morvella
