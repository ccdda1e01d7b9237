// The head's motor, fall speed and flick effect.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ControlsFixture.h"
#include "core/runtime/MVRuntimeEvents.h"

namespace morvella::controlstest {
namespace {

// Seconds in one physics step. Times in the tests below are step counts multiplied by this, so 180
// steps are 3 s.
constexpr float kStep = 1.0f / 60.0f;

// The motor and the adjuster read the count at the first frame and again on each connection event.
// Between those moments a changed count has no effect on them.
TEST_F(ControlsTest, ParametersFollowTheCountOfTheFirstFrameThenEachJoinButNotALostHead) {
    EXPECT_FLOAT_EQ(motor->maxHorizontalSpeed(), 6) << "a count of 1 at the first frame";
    EXPECT_FLOAT_EQ(adjuster->permanentVelocity().y, -10);
    EXPECT_FLOAT_EQ(MVRuntimeData::CurrentSpeed().y, -10);
    EXPECT_FLOAT_EQ(MVRuntimeData::MaxSpeed(), 10);

    MVRuntimeData::set_ConnectionCount(5);
    // The event passes no character, so the new values have to come from the stored count, which
    // must be set first. From 1 to 5 the steering speed grows from 6 to 8 and the fall speed from
    // 10 to 14.
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    EXPECT_FLOAT_EQ(motor->maxHorizontalSpeed(), 8);
    EXPECT_FLOAT_EQ(adjuster->permanentVelocity().y, -14);
    EXPECT_FLOAT_EQ(MVRuntimeData::CurrentSpeed().y, -14);

    // Knocking the head off lowers the count and raises no event.
    MVRuntimeData::set_ConnectionCount(4);
    ClearProbes();
    // A steering request and one step show that the old values are also the ones applied to the
    // body, not just those the getters return.
    motor->MoveRight();
    StepPhysics(1);
    EXPECT_FLOAT_EQ(motor->maxHorizontalSpeed(), 8);
    EXPECT_FLOAT_EQ(adjuster->permanentVelocity().y, -14);
    EXPECT_FLOAT_EQ(after->seen.back().x, 8);
    EXPECT_FLOAT_EQ(after->seen.back().y, -14);

    // The next join picks up the count as it is then. Going from 5 to 6 adds 0.5 to the steering
    // speed and 1 to the fall speed.
    MVRuntimeData::set_ConnectionCount(6);
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    EXPECT_FLOAT_EQ(motor->maxHorizontalSpeed(), 8.5f);
    EXPECT_FLOAT_EQ(adjuster->permanentVelocity().y, -15);
}

TEST_F(ControlsTest, EachStepTheHeadGetsTheImpulseToItsTargetFallVelocityNotScaledByMass) {
    body->set_velocity({2, 3});
    ClearProbes();
    StepPhysics(3);
    const std::vector<Vector2> impulses = Impulses();
    ASSERT_EQ(impulses.size(), 3u);
    // The impulse is the target minus the current velocity: -10 - 3 = -13. Once the body falls at
    // -10 the difference is 0, so the following steps push with nothing.
    EXPECT_FLOAT_EQ(impulses[0].y, -13) << "-10 minus the y velocity of 3";
    EXPECT_FLOAT_EQ(impulses[0].x, 0) << "x is left to steering";
    EXPECT_FLOAT_EQ(impulses[1].y, 0);
    EXPECT_FLOAT_EQ(body->velocity().x, 2);

    body->set_mass(2);
    body->set_velocity({0, 0});
    StepPhysics(1);
    // The difference is not multiplied by the mass, so a heavier head covers only part of it in
    // one step: -10 / 2 = -5.
    EXPECT_FLOAT_EQ(body->velocity().y, -5) << "an impulse of -10 on 2 kg";

    // With the flag off no correction is made, and the upward velocity of 1 survives both steps.
    MVRuntimeData::set_CanAdjustFallingVelocity(false);
    body->set_velocity({0, 1});
    StepPhysics(2);
    EXPECT_FLOAT_EQ(body->velocity().y, 1);
}

TEST_F(ControlsTest, SteeringSetsTheHeadsXVelocityToDirectionTimesMaxSpeedTimesScale) {
    struct Case {
        const char* name;
        void (MVLegacyCharacterMotor::*call)();
        // The x velocity expected after one step. The powerful moves use a scale of 1.2, and 6 x
        // 1.2 = 7.2.
        float vx;
    };
    const Case cases[] = {
        {"right", &MVLegacyCharacterMotor::MoveRight, 6},
        {"left", &MVLegacyCharacterMotor::MoveLeft, -6},
        {"right powerfully", &MVLegacyCharacterMotor::MoveRightPowerfully, 7.2f},
        {"left powerfully", &MVLegacyCharacterMotor::MoveLeftPowerfully, -7.2f},
    };
    for (const Case& c : cases) {
        // Starting at 1.5 separates a velocity that is set from one that is added. Moving right
        // needs an impulse of 6 - 1.5 = 4.5, moving left one of -6 - 1.5 = -7.5.
        body->set_velocity({1.5f, 0});
        ClearProbes();
        (motor->*c.call)();
        StepPhysics(2);
        const std::vector<Vector2> impulses = Impulses();
        ASSERT_EQ(impulses.size(), 2u) << c.name;
        EXPECT_FLOAT_EQ(impulses[0].x, c.vx - 1.5f) << c.name;
        EXPECT_FLOAT_EQ(after->seen[0].x, c.vx) << c.name << ": a unit-mass head reaches the target";
        // The step that uses a request also clears it. The second step adds no sideways impulse,
        // so the head is not braked either; the input has to ask again to change its speed.
        EXPECT_FLOAT_EQ(impulses[1].x, 0) << c.name << ": one request, one step";
        EXPECT_EQ(motor->horizontalMoveDirection(), 0) << c.name;
    }
    motor->ThrustLeft();
    motor->ThrustRight();
    StepPhysics(1);
    EXPECT_FLOAT_EQ(Impulses().back().x, 0) << "thrusting sideways does nothing";
}

TEST_F(ControlsTest, ARequestInAFrameWithTwoPhysicsStepsActsInTheFirstOnly) {
    ClearProbes();
    motor->MoveLeft();
    const long steps = engine::Time::fixedStepCount();
    // One frame of 2/60 s holds two physics steps. The request must be used up in the first, or a
    // slow frame would steer more often than a fast one.
    harness.Step(1, 2.0 / 60.0);
    ASSERT_EQ(engine::Time::fixedStepCount() - steps, 2);
    const std::vector<Vector2> impulses = Impulses();
    ASSERT_EQ(impulses.size(), 2u);
    EXPECT_FLOAT_EQ(impulses[0].x, -6);
    EXPECT_FLOAT_EQ(impulses[1].x, 0);

    // A frame without a step keeps the request for the next.
    motor->MoveRight();
    ClearProbes();
    // A frame of 0.004 s is shorter than a physics step, so none runs and the request stays
    // pending.
    harness.Step(1, 0.004);
    EXPECT_TRUE(after->seen.empty());
    StepPhysics(1);
    // The head still moves at -6 from the first half of the test, so reaching 6 takes an impulse
    // of 12.
    EXPECT_FLOAT_EQ(Impulses().front().x, 12);
}

TEST_F(ControlsTest, WithTheDefaultsTheBoostLastsFourSecondsAndTheNextFlickCountsAfterFive) {
    // The values are the strength of the boost, its length and the cool-down, the last two in
    // seconds. Both times run from the same flick, which leaves 1 s of cooling down after the
    // boost.
    Prepare(10, 4, 5);
    EXPECT_FALSE(motor->isBoost());
    EXPECT_EQ(motor->GetFlickState(), MVLegacyCharacterMotor::kReady);
    EXPECT_FLOAT_EQ(lines->density(), 0) << "set once at the first frame";

    motor->ThrustDown();
    ClearProbes();
    StepPhysics(1);
    // The boost weakens linearly over its length in this fixture.
    EXPECT_NEAR(after->seen.back().y, -10 - 10 * (1 - kStep / 4), 1e-4);
    EXPECT_TRUE(motor->isBoost());
    EXPECT_EQ(motor->flickState(), MVLegacyCharacterMotor::kBoosting);
    EXPECT_FLOAT_EQ(lines->density(), 5);

    StepPhysics(179);  // 3 s
    EXPECT_TRUE(motor->isBoost());
    // Both timers are noted before the second flick. If it restarted either of them, the boost or
    // the wait would grow with every flick.
    const float coolLeft = motor->flickMoveCoolDownTimer().time();
    const float boostLeft = motor->flickMoveEffectTimer().time();
    motor->ThrustDown();
    EXPECT_FLOAT_EQ(motor->flickMoveCoolDownTimer().time(), coolLeft) << "a flick at 3 s does nothing";
    EXPECT_FLOAT_EQ(motor->flickMoveEffectTimer().time(), boostLeft);

    StepPhysics(59);  // 3.98 s
    EXPECT_TRUE(motor->isBoost());
    // The checks stay one step clear of each limit, because summed step times are not exact: 239
    // steps are 3.98 s and 241 are 4.02 s.
    StepPhysics(2);
    EXPECT_FALSE(motor->isBoost());
    EXPECT_EQ(motor->GetFlickState(), MVLegacyCharacterMotor::kCoolingDown);
    // The extra velocity has to be set to 0 when the boost ends. The adjuster would otherwise go
    // on adding the last value.
    EXPECT_FLOAT_EQ(adjuster->temporaryVelocity().y, 0) << "cleared at the boost's last step";
    EXPECT_FLOAT_EQ(after->seen.back().y, -10);
    EXPECT_FLOAT_EQ(lines->density(), 0);

    StepPhysics(58);  // 4.98 s
    motor->ThrustDown();
    EXPECT_FALSE(motor->isBoost()) << "still cooling down";
    StepPhysics(2);  // 5.02 s
    EXPECT_EQ(motor->GetFlickState(), MVLegacyCharacterMotor::kReady);
    EXPECT_FLOAT_EQ(motor->GetFlickStateProgress(), 0);
    // The boost is on as soon as the call returns, without waiting for a physics step.
    motor->ThrustDown();
    EXPECT_TRUE(motor->isBoost()) << "a flick after 5 s boosts again";
}

// The two timers are independent. When the cool-down of 2 s ends first, the boost keeps weakening
// over its own 4 s.
TEST_F(ControlsTest, TheBoostEndsOnTimeEvenWhenTheCoolDownIsShorter) {
    Prepare(10, 4, 2);
    motor->ThrustDown();
    StepPhysics(130);  // 2.17 s: the cool-down is over, the boost goes on
    EXPECT_TRUE(motor->flickMoveCoolDownTimer().HasFinished());
    EXPECT_TRUE(motor->isBoost());
    // After 130 steps 2.167 of 4 s are gone, so 45.8 % of the boost is left, about -4.58.
    EXPECT_NEAR(adjuster->temporaryVelocity().y, -10 * (1 - 130 * kStep / 4), 1e-3);
    StepPhysics(112);  // 4.03 s
    EXPECT_FALSE(motor->isBoost());
    EXPECT_FLOAT_EQ(adjuster->temporaryVelocity().y, 0);
    // The cool-down ran out during the boost, so the state goes straight to ready and skips
    // cooling down.
    EXPECT_EQ(motor->GetFlickState(), MVLegacyCharacterMotor::kReady);
    EXPECT_FLOAT_EQ(after->seen.back().y, -10);
}

TEST_F(ControlsTest, WithoutControlOrAdjusterTheMotorAndItsTimersStandStill) {
    motor->ThrustDown();
    StepPhysics(30);
    const float boostLeft = motor->flickMoveEffectTimer().time();
    const float coolLeft = motor->flickMoveCoolDownTimer().time();
    const float temporary = adjuster->temporaryVelocity().y;

    MVRuntimeData::set_CanControlPlayer(false);
    // Requested while control is off: the direction is stored but not applied, and it survives all
    // the steps until the motor works again.
    motor->MoveRight();
    ClearProbes();
    StepPhysics(60);
    EXPECT_FLOAT_EQ(motor->flickMoveEffectTimer().time(), boostLeft);
    EXPECT_FLOAT_EQ(motor->flickMoveCoolDownTimer().time(), coolLeft);
    EXPECT_FLOAT_EQ(adjuster->temporaryVelocity().y, temporary);
    EXPECT_FLOAT_EQ(Impulses().back().x, 0);
    EXPECT_EQ(motor->horizontalMoveDirection(), 1) << "kept until control comes back";

    MVRuntimeData::set_CanControlPlayer(true);
    // Control is back, but without an adjuster the motor leaves its step before it touches the
    // timers or the pending request.
    motor->set_velocityAdjuster(nullptr);
    StepPhysics(10);
    EXPECT_FLOAT_EQ(motor->flickMoveEffectTimer().time(), boostLeft) << "no adjuster: nothing at all";

    motor->set_velocityAdjuster(adjuster);
    // The first working step takes one step off the boost timer, so the 70 steps in between did
    // not count. It also carries out the old request to move right, which gives x 6.
    StepPhysics(1);
    EXPECT_NEAR(motor->flickMoveEffectTimer().time(), boostLeft - kStep, 1e-5);
    EXPECT_FLOAT_EQ(after->seen.back().x, 6);
}

TEST_F(ControlsTest, TheFlickEffectFollowsTheBoostAtTheHeadAndSlowMotionStopsItsEmission) {
    engine::ParticleSystem* particles = flick->effect();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->sceneObject()->activeSelf()) << "off from the first frame";

    head->transform().set_position({1, 2, 0});
    motor->ThrustDown();
    harness.Step(10);
    EXPECT_TRUE(particles->sceneObject()->activeSelf());
    EXPECT_TRUE(particles->isEmitting());
    EXPECT_GT(particles->particleCount(), 0);
    const engine::Vector3 root = flick->transform().position();
    EXPECT_NEAR(root.x, head->transform().position().x, 1e-4);
    // The effect is placed 1 below the head and follows it while it falls, so it is compared with
    // the head's current position and not with the one set above.
    EXPECT_NEAR(root.y, head->transform().position().y - 1, 1e-4);
    // A rotation of -90 degrees points down. The remainder makes 270 pass as well, since both are
    // the same direction.
    EXPECT_NEAR(std::remainder(flick->transform().rotation() + 90, 360.0f), 0, 1e-3)
        << "turned along the fall";

    // Slow motion stops new particles but leaves the boost and the effect's object on. Switching
    // the object off would make the particles already in the air vanish.
    MVRuntimeEvents::OnEnterSlowmotion().Invoke();
    EXPECT_TRUE(motor->isBoost());
    EXPECT_FALSE(particles->isEmitting());
    const int live = particles->particleCount();
    harness.Step(6);
    EXPECT_EQ(particles->particleCount(), live) << "nothing new; the emitted ones live on";
    EXPECT_TRUE(particles->sceneObject()->activeSelf());

    StepPhysics(240);
    EXPECT_EQ(flick->flickState(), MVLegacyCharacterMotor::kCoolingDown);
    EXPECT_TRUE(particles->sceneObject()->activeSelf()) << "cooling down changes nothing";
    // The object goes off when the state reaches ready, not when the boost ends, which leaves the
    // last particles the cool-down to fade.
    StepPhysics(60);
    harness.Step();
    EXPECT_EQ(flick->flickState(), MVLegacyCharacterMotor::kReady);
    EXPECT_FALSE(particles->sceneObject()->activeSelf());

    // Slow motion stopped the emission earlier, so switching the object on is not enough: the
    // boost has to start the emission again.
    motor->ThrustDown();
    harness.Step(2);
    EXPECT_TRUE(particles->isEmitting()) << "the next boost switches emission on again";
}

// The boost stream outlives every engine; each engine's end lets its subscribers go.
TEST(BoostStreamTest, ASecondEngineStartsWithNoSubscriberOfTheFirst) {
    // The settings and their source are put in place before the scene is loaded, because the motor
    // reads them when it starts.
    const auto loadControls = [](testing::Harness& harness) {
        MVGameSettings::set_main(MakeGameSettings(10, 4, 5));
        auto world = engine::Assets::Get<MVWorldSettings>("settings/ControlsWorld");
        MVMainSceneUtility::set_stageWorldSettingsSource([world] { return world; });
        harness.Load("Controls");
        harness.Step();  // the motor's start: "off"
    };
    // Counters held by the callbacks, so that a stale one never writes to a finished frame.
    auto staleHeard = std::make_shared<int>(0);
    // Declared outside the block, so the subscription is still held when its engine ends. Its
    // silence later is then due to the end of the engine and not to its own destruction.
    engine::Subscription stale;
    {
        testing::Harness first{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
        // Subscribed before the scene loads, so that the notice sent at the motor's start is
        // heard. The count above 0 proves that this subscription did work.
        stale = MVLegacyCharacterMotor::BoostStream().Subscribe(
            [staleHeard](const MVLegacyCharacterMotor::BoostNotice&) { ++*staleHeard; });
        loadControls(first);
        ASSERT_GT(*staleHeard, 0);
    }
    *staleHeard = 0;
    testing::Harness second{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
    auto heard = std::make_shared<int>(0);
    engine::Subscription fresh = MVLegacyCharacterMotor::BoostStream().Subscribe(
        [heard](const MVLegacyCharacterMotor::BoostNotice&) { ++*heard; });
    loadControls(second);
    // Shows that the second motor published something. Without it, the zero of the first
    // subscriber would prove nothing.
    EXPECT_GT(*heard, 0) << "the second engine's subscribers hear its motor";
    EXPECT_EQ(*staleHeard, 0) << "the first engine's subscriber is gone";
    // Disposing a subscription whose engine has already let it go must do no harm.
    stale.Dispose();
    fresh.Dispose();
}

}  // namespace
}  // namespace morvella::controlstest
