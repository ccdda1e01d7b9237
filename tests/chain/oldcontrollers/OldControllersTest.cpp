// The older controllers: MVController's timed thrusts on the chain's head, the kinematic
// object controller's steps and requests, and the control system switching its objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ChainTestKit.h"
#include "../nodegraph/NodeGraphTestKit.h"
#include "chain/nodegraph/MVKinematicObject.h"
#include "chain/nodegraph/MVRigidbodyNodeAlignment.h"
#include "chain/oldcontrollers/MVControlSystem.h"
#include "chain/oldcontrollers/MVController.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Log.h"

namespace morvella {
namespace {

/// Error lines written while it lives.
class ErrorLog {
public:
    // The sink keeps a pointer to this object and copies each error message, since the view it
    // receives need not outlive the call.
    ErrorLog() {
        _sink =
            engine::Log::AddSink([this](engine::LogLevel level, std::string_view, std::string_view message) {
                if (level == engine::LogLevel::Error) lines.emplace_back(message);
            });
    }
    // Must happen before the members go: a sink left in place would write into a destroyed vector.
    ~ErrorLog() { engine::Log::RemoveSink(_sink); }
    std::vector<std::string> lines;

private:
    int _sink = -1;
};

// Runs MVController against a chain of one standing character. Tests read its effect from the
// velocity of the body at the manager's underside, called the head here, and from the static
// runtime flag for position adjusting.
class MVControllerTest : public chain_test::ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        StandingChain(1);
        controller = engine::SceneObject::Create("Controller")->AddComponent<MVController>();
        harness.Step(1);
        head = manager->Underside()->rb2d();
        ASSERT_NE(head, nullptr);
        // Switched on here so that a test can see a down thrust take it away.
        MVRuntimeData::set_CanAdjustPosition(true);
    }
    /// The head's velocity change from one call.
    engine::Vector2 Kick(void (MVController::*op)()) {
        // Both readings are taken around the call with no step between, so gravity and joints add
        // nothing to the difference. The member pointer lets one helper serve every thrust.
        const engine::Vector2 before = head->velocity();
        (controller->*op)();
        const engine::Vector2 after = head->velocity();
        return {after.x - before.x, after.y - before.y};
    }

    MVController* controller = nullptr;
    engine::Rigidbody* head = nullptr;
};

TEST_F(MVControllerTest, ASecondDownThrustWithinTheIntervalDoesNothing) {
    EXPECT_LT(Kick(&MVController::ThrustDown).y, 0);
    EXPECT_TRUE(controller->isBoost());
    // Four steps of 0.1 s leave 0.4 s since the first thrust, still too soon; the two further
    // steps below make 0.6 s and a thrust works again. The refused thrust in between does not
    // start the wait anew.
    harness.Step(4, 0.1);
    EXPECT_FLOAT_EQ(Kick(&MVController::ThrustDown).y, 0);
    harness.Step(2, 0.1);
    EXPECT_LT(Kick(&MVController::ThrustDown).y, 0);
}

TEST_F(MVControllerTest, SideThrustsAreTimedToo) {
    EXPECT_GT(Kick(&MVController::ThrustRight).x, 0);
    // The other side is refused as well, so left and right share one wait.
    EXPECT_FLOAT_EQ(Kick(&MVController::ThrustLeft).x, 0);
    harness.Step(6, 0.1);
    EXPECT_LT(Kick(&MVController::ThrustLeft).x, 0);
}

TEST_F(MVControllerTest, TheLineUpStaysOffForTheEffectOfADownThrust) {
    controller->ThrustDown();
    EXPECT_FALSE(MVRuntimeData::CanAdjustPosition());
    // After 0.15 s the effect is still on and after 0.25 s it is over, so its length lies between
    // the two. That is shorter than the wait before the next thrust.
    harness.Step(1, 0.15);
    EXPECT_FALSE(MVRuntimeData::CanAdjustPosition());
    harness.Step(1, 0.1);
    EXPECT_TRUE(MVRuntimeData::CanAdjustPosition());
    EXPECT_FALSE(controller->isBoost());
}

TEST_F(MVControllerTest, AfterSlowMotionEndsTheLineUpIsNotGivenBack) {
    // Not taken: already off when the thrust came.
    MVRuntimeData::set_CanAdjustPosition(false);
    // This thrust finds the flag off, so its end 0.3 s later must not switch on something it never
    // took.
    controller->ThrustDown();
    harness.Step(3, 0.1);
    EXPECT_FALSE(MVRuntimeData::CanAdjustPosition());
    // Taken, then slow motion ended and switched it off its own way.
    harness.Step(3, 0.1);
    MVRuntimeData::set_CanAdjustPosition(true);
    controller->ThrustDown();
    // Sent while the thrust still holds the flag. From then on the flag belongs to the end of slow
    // motion, and the thrust must not restore it when its effect runs out.
    MVRuntimeEvents::OnExitSlowmotion().Invoke();
    MVRuntimeData::set_CanAdjustPosition(false);
    harness.Step(3, 0.1);
    EXPECT_FALSE(MVRuntimeData::CanAdjustPosition());
}

TEST_F(MVControllerTest, MovesBringTheHeadToTheMaxSpeedAndPowerfulOnesOnlyLog) {
    head->set_velocity({3, 0});
    controller->MoveRight();
    // The move is an impulse of target speed minus current speed, so the change is divided by the
    // mass. A head of mass 1 would go from 3 to 10, one of mass 2 from 3 to 6.5.
    EXPECT_NEAR(head->velocity().x, 3 + (10 - 3) / head->mass(), 1e-4f);
    // Put back to 3 so the left move is judged from the same start: the impulse is then -13.
    head->set_velocity({3, 0});
    controller->MoveLeft();
    EXPECT_NEAR(head->velocity().x, 3 + (-10 - 3) / head->mass(), 1e-4f);

    // Lives only from here on, so the count of two below covers just the two powerful moves.
    // ExpectErrors tells the harness that these errors are wanted.
    ErrorLog errors;
    harness.ExpectErrors("MVController.MoveRightPowerfully is not implemented");
    harness.ExpectErrors("MVController.MoveLeftPowerfully is not implemented");
    // Starts from rest so that any push at all would show.
    head->set_velocity({0, 0});
    controller->MoveRightPowerfully();
    controller->MoveLeftPowerfully();
    EXPECT_FLOAT_EQ(head->velocity().x, 0);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[0].find("not implemented"), std::string::npos);
}

// Drives the controller by hand on a single kinematic body. The controller is disabled, so a
// harness step only runs the frame that carries out the move, and each test decides how much time
// the controller sees.
class KinematicControllerTest : public nodegraph_test::NodeGraphTest {
protected:
    void SetUp() override {
        NodeGraphTest::SetUp();
        // One body: the move reads plainly in its position.
        target =
            engine::Instantiate(engine::Assets::Get<engine::Template>("templates/nodegraph/KinematicObject"),
                                {0, 0, 0}, 0)
                ->GetComponent<MVKinematicObject>();
        ASSERT_NE(target, nullptr);
        body = target->GetMainRigidbody();
        ASSERT_NE(body, nullptr);
        controller =
            engine::SceneObject::Create("Controller")->AddComponent<MVKinematicGameObjectController>();
        controller->set_targetObject(target);
        // Stepped by hand below.
        controller->set_enabled(false);
        harness.Step(1);
        // The frame above may have moved the body, and the tests compare absolute positions from
        // the origin.
        body->set_position({0, 0});
    }
    /// One hand step of `dt` and the physics frame that lands its move.
    engine::Vector2 StepAndLand(float dt = 0.1f) {
        // The controller counts `dt`, not the length of the harness frame: at speed 10 and 0.1 s
        // it asks for 1 unit, which reaches the body only in the frame that follows.
        controller->Step(dt);
        harness.Step(1);
        return body->position();
    }

    MVKinematicObject* target = nullptr;
    engine::Rigidbody* body = nullptr;
    MVKinematicGameObjectController* controller = nullptr;
};

TEST_F(KinematicControllerTest, TheConstantFallRunsAtTheMaxFromTheFirstStep) {
    controller->Step(0.1f);
    // There is no build-up: the first step already gives the full speed.
    EXPECT_FLOAT_EQ(controller->currentDownSpeed(), 10);
    // At least the max: past it the fall gains a dt squared each step.
    controller->Step(0.1f);
    // The second step of 0.1 s adds 4 x 0.01, giving 10.04.
    EXPECT_NEAR(controller->currentDownSpeed(), 10 + 4 * 0.1f * 0.1f, 1e-5f);
}

TEST_F(KinematicControllerTest, ASingleMoveLastsOneStep) {
    // With the constant fall off, only the requested sideways moves act.
    controller->set_enableConstantForce(false);
    controller->MoveRight();
    EXPECT_NEAR(StepAndLand(0.1f).x, 1.0f, 1e-3f);
    EXPECT_EQ(controller->horizontalMoveFlag(), 0);
    // No new request was made, so the body stays at 1; the left move after it takes it back to 0.
    EXPECT_NEAR(StepAndLand(0.1f).x, 1.0f, 1e-3f);
    controller->MoveLeft();
    EXPECT_NEAR(StepAndLand(0.1f).x, 0.0f, 1e-3f);
}

// Each row starts one thrust and checks that requests are refused until its cool-down ends,
// whichever direction the thrust had.
TEST_F(KinematicControllerTest, RequestsDuringEitherCooldownAreIgnored) {
    struct Row {
        const char* name;
        void (MVKinematicGameObjectController::*thrust)();
    };
    const Row rows[] = {{"down", &MVKinematicGameObjectController::ThrustDown},
                        {"left", &MVKinematicGameObjectController::ThrustLeft},
                        {"right", &MVKinematicGameObjectController::ThrustRight}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        (controller->*row.thrust)();
        // Read after the thrust, since the value to be kept differs by row: a down thrust leaves
        // the horizontal flag alone, a side thrust sets it.
        const int flag = controller->horizontalMoveFlag();
        controller->MoveRight();
        controller->ThrustDown();
        EXPECT_EQ(controller->horizontalMoveFlag(), flag);
        // The cool-down is 1 s.
        for (int i = 0; i < 9; ++i) controller->Step(0.1f);
        controller->MoveRight();
        EXPECT_EQ(controller->horizontalMoveFlag(), flag);
        // Reaches 1.01 s, and the short step after it lets the controller carry on once with the
        // cool-down over before a new request is made.
        controller->Step(0.11f);
        controller->Step(0.01f);
        controller->MoveRight();
        EXPECT_EQ(controller->horizontalMoveFlag(), 1);
        // Uses up the accepted move, so the next row starts with nothing pending.
        controller->Step(0.01f);
    }
}

TEST_F(KinematicControllerTest, ThrustsFollowTheirCurvesOverTheCooldown) {
    controller->set_enableConstantForce(false);
    controller->ThrustRight();
    controller->Step(0.5f);  // half way on an ease curve from 1 to 0
    // Halfway along the curve its value is 0.5, and 0.5 of the full speed of 10 is 5.
    EXPECT_NEAR(controller->currentHorizontalSpeed(), 5, 1e-3f);
    // A running right thrust is flagged 2, where a plain right move is 1.
    EXPECT_EQ(controller->horizontalMoveFlag(), 2);
    // The total is now 1.1 s, past the 1 s cool-down, so the thrust is over.
    controller->Step(0.6f);
    EXPECT_EQ(controller->horizontalMoveFlag(), 0);
    controller->ThrustDown();
    controller->Step(0.25f);
    EXPECT_GT(controller->currentDownSpeed(), 5);
    EXPECT_TRUE(controller->isBoost());
    // Ends the down thrust too: 0.25 + 1 s is beyond its cool-down.
    controller->Step(1);
    EXPECT_EQ(controller->downMoveFlag(), 0);
}

TEST_F(KinematicControllerTest, ATargetPushedPastTheRangeIsHeldAtItsEnd) {
    engine::ReadContext context("test");
    // The range is a serialized field, so it is set the way a scene would set it.
    engine::ReadFields(nlohmann::json{{"_xRange", {{"min", -0.5}, {"max", 0.5}}}}, *controller, context);
    controller->set_enableConstantForce(false);
    controller->MoveRight();
    EXPECT_NEAR(StepAndLand(0.1f).x, 0.5f, 1e-3f);  // 1 unit asked
    controller->MoveLeft();
    // From 0.5 a full unit to the left comes to -0.5, the other end of the range.
    EXPECT_NEAR(StepAndLand(0.1f).x, -0.5f, 1e-3f);
}

TEST_F(KinematicControllerTest, EachUpdatePhaseRunsTheStep) {
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        // This controller stays enabled, unlike the fixture's, so the harness frame itself has to
        // run its step in the phase chosen.
        auto* c = engine::SceneObject::Create("Phase")->AddComponent<MVKinematicGameObjectController>();
        engine::ReadContext context("test");
        engine::ReadFields(nlohmann::json{{"_updateType", type}}, *c, context);
        c->set_targetObject(target);
        c->MoveRight();
        EXPECT_EQ(c->horizontalMoveFlag(), 1);
        harness.Step(1);
        EXPECT_EQ(c->horizontalMoveFlag(), 0);
        // A first step gives exactly 10 and a second would add to it, so this also shows that the
        // frame ran the step once.
        EXPECT_FLOAT_EQ(c->currentDownSpeed(), 10);
        // Removed at once, so that the next pass does not have two controllers moving the same
        // target.
        engine::DestroyImmediate(c->sceneObject());
    }
}

TEST_F(KinematicControllerTest, NotImplementedMovesLogAndChangeNothing) {
    ErrorLog errors;
    harness.ExpectErrors("MVKinematicGameObjectController.MoveRightPowerfully is not implemented");
    harness.ExpectErrors("MVKinematicGameObjectController.MoveLeftPowerfully is not implemented");
    controller->MoveRightPowerfully();
    controller->MoveLeftPowerfully();
    // Neither call may leave a request behind for a later step to carry out.
    EXPECT_EQ(controller->horizontalMoveFlag(), 0);
    EXPECT_EQ(errors.lines.size(), 2u);
}

// Builds the whole rig from JSON, so the harness needs no asset folder. The system finds its three
// objects through paths relative to its own object.
TEST(KinematicControlSystemTest, SwitchesItsThreeObjectsAndWiresThem) {
    morvella::testing::Harness harness;
    auto rig = std::make_shared<engine::Template>(nlohmann::json::parse(R"({"name": "Rig",
      "components": [{"type": "MVKinematicControlSystem", "_controller": "./Controller",
                      "_alignmentController": "./Alignment", "_controllerObject": "./Object"}],
      "children": [
        {"name": "Controller", "components": [{"type": "MVKinematicGameObjectController"}]},
        {"name": "Alignment", "components": [{"type": "MVRigidbodyNodeAlignment"}]},
        {"name": "Object", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
                                          {"type": "MVKinematicObject"}]}]})"));
    auto* system = engine::Instantiate(rig, {0, 0, 0}, 0)->GetComponent<MVKinematicControlSystem>();
    ASSERT_NE(system->controller(), nullptr);
    ASSERT_NE(system->alignmentController(), nullptr);
    ASSERT_NE(system->controllerObject(), nullptr);
    // Collected before anything is switched, so the same objects are looked at while off and while
    // on.
    const std::vector<engine::SceneObject*> three{system->controller()->sceneObject(),
                                                  system->alignmentController()->sceneObject(),
                                                  system->controllerObject()->sceneObject()};
    EXPECT_FALSE(system->IsEnabled());
    // The children start out active, so switching off comes first; otherwise switching on would
    // have nothing to change.
    system->TurnSystemOff();
    for (auto* o : three) EXPECT_FALSE(o->activeSelf()) << o->name();
    system->TurnSystemOn();
    for (auto* o : three) EXPECT_TRUE(o->activeSelf()) << o->name();
    // The rig gives the controller neither a target nor an alignment controller, so both links
    // must have been made by the system.
    EXPECT_EQ(system->controller()->targetObject(), system->controllerObject());
    EXPECT_EQ(system->controller()->alignmentController(), system->alignmentController());
    EXPECT_FALSE(system->IsEnabled());  // set by nothing
}

}  // namespace
}  // namespace morvella
