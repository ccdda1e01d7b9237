// The control system: held fingers, swipes and flicks on the HUD pad steer the head.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlsFixture.h"

namespace morvella::controlstest {
namespace {

// Plays one finger on the pad and reads the outcome from the motor and the head's velocity. With
// one character the sideways speed is 6, so holding gives 6 and swiping 6 x 1.2 = 7.2, signed by
// the side of the head the finger is on.
class GestureControlTest : public ControlsTest {
protected:
    void Touch(TouchPhase phase, Vector2 at) {
        engine::InputInjector::Touch(1, phase, at);
        harness.Step();
    }
    /// A quick stroke from `from`: five moves of 40 px along `direction`, lifted with the last.
    void Stroke(Vector2 from, Vector2 direction) {
        // From (270, 800) straight down, the finger passes 760, 720, 680 and 640 and lifts at 600,
        // still moving, so the lift ends a fast stroke.
        Touch(TouchPhase::Began, from);
        for (int i = 1; i <= 5; ++i)
            Touch(i == 5 ? TouchPhase::Ended : TouchPhase::Moved,
                  from + direction * (40.0f * static_cast<float>(i)));
        // One more frame lets the effects of the lift run before the caller checks them.
        harness.Step();
    }
};

TEST_F(GestureControlTest, AHeldFingerSteersTowardsItsSideOfTheHeadEveryFrame) {
    struct Case {
        const char* name;
        float x;
        float vx;
    };
    // The head is at screen x 270.
    const Case cases[] = {
        {"left of the head", 100, -6},
        {"right of the head", 430, 6},
        {"exactly above the head", 270, 0},
        {"within 0.001 px of the head", 270.0005f, 0},
    };
    for (const Case& c : cases) {
        Prepare(10, 4, 5);
        Touch(TouchPhase::Began, {c.x, 300});
        // Clearing after the press makes the first recorded step the one that takes the head from
        // 0 to full speed; later steps find it at the target already.
        ClearProbes();
        for (int i = 0; i < 4; ++i) Touch(TouchPhase::Stationary, {c.x, 300});
        const std::vector<Vector2> impulses = Impulses();
        ASSERT_EQ(impulses.size(), 4u) << c.name;
        EXPECT_FLOAT_EQ(impulses[0].x, c.vx) << c.name;
        for (const Vector2& seen : after->seen) EXPECT_FLOAT_EQ(seen.x, c.vx) << c.name << ": every frame";
        if (c.vx == 0) {
            EXPECT_EQ(motor->horizontalMoveDirection(), 0) << c.name;
        }

        Touch(TouchPhase::Ended, {c.x, 300});
        // A request left from the last held frame may still steer one step, so that step runs
        // before the probes are cleared.
        StepPhysics(1);
        ClearProbes();
        // Sideways velocity goes back to 0 because a head still moving at 6 would need no impulse,
        // and a request that wrongly stayed pending would go unnoticed.
        body->set_velocity({0, -10});
        StepPhysics(3);
        for (const Vector2& impulse : Impulses()) EXPECT_FLOAT_EQ(impulse.x, 0) << c.name << ": released";
    }
}

TEST_F(GestureControlTest, HoldingReadsTheLivePointerNotThePressPosition) {
    // The press is 4 px left of the head and the move ends 4 px right of it, so the direction
    // flips only if the current position is read.
    Touch(TouchPhase::Began, {266, 300});
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().x, -6);
    Touch(TouchPhase::Moved, {274, 302});  // within the drag threshold: still a press
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().x, 6);
    EXPECT_EQ(controls->pointerDownEv().position, Vector2(266, 300)) << "the event kept at the press";
}

TEST_F(GestureControlTest, ASwipeEndsHoldingAndSteersAtTheSwipeScaleUntilItEnds) {
    Touch(TouchPhase::Began, {200, 300});
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().x, -6) << "held left of the head";

    Touch(TouchPhase::Moved, {150, 300});  // past the drag threshold: the swipe begins
    StepPhysics(1);
    EXPECT_FLOAT_EQ(motor->horizontalSpeedScale(), 1.2f);
    EXPECT_FLOAT_EQ(body->velocity().x, -7.2f);

    for (int i = 0; i < 3; ++i) {
        Touch(TouchPhase::Moved, {400, 300});  // the swipe crosses to the right of the head
        // Holding asks for scale 1, so if it still ran beside the swipe it could put the scale
        // back.
        EXPECT_FLOAT_EQ(motor->horizontalSpeedScale(), 1.2f) << "holding no longer runs, frame " << i;
    }
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().x, 7.2f);

    Touch(TouchPhase::Ended, {400, 300});
    StepPhysics(1);
    body->set_velocity({0, -10});
    ClearProbes();
    StepPhysics(3);
    for (const Vector2& impulse : Impulses()) EXPECT_FLOAT_EQ(impulse.x, 0) << "the swipe has ended";

    Touch(TouchPhase::Began, {100, 300});
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().x, -6) << "the next press holds again, at the touch scale";
}

TEST_F(GestureControlTest, AFlickWithin45DegreesOfStraightDownTheScreenBoosts) {
    struct Case {
        const char* name;
        float degreesOffDown;
        bool boosts;
    };
    // The cases at 40 and 50 degrees lie on either side of the 45 degree limit.
    const Case cases[] = {
        {"straight down the screen", 0, true},
        {"40 degrees off to the right", 40, true},
        {"40 degrees off to the left", -40, true},
        {"50 degrees off", 50, false},
        {"sideways", 90, false},
        {"straight up the screen", 180, false},
    };
    for (const Case& c : cases) {
        // A fresh scene keeps a boost or cool-down from one case out of the next.
        Prepare(10, 4, 5);
        // An angle of 0 gives the direction (0, -1), 90 gives (1, 0) and 180 gives (0, 1).
        const float a = c.degreesOffDown * engine::kDeg2Rad;
        // Screen y points up: a finger moving down the screen lowers it.
        Stroke({270, 800}, {std::sin(a), -std::cos(a)});
        EXPECT_EQ(motor->isBoost(), c.boosts) << c.name;
    }
}

TEST_F(GestureControlTest, WithoutControlGesturesChangeNothing) {
    // Set here because Prepare, run by SetUp, turns control on.
    MVRuntimeData::set_CanControlPlayer(false);
    Touch(TouchPhase::Began, {100, 300});
    Touch(TouchPhase::Stationary, {100, 300});
    EXPECT_EQ(motor->horizontalMoveDirection(), 0);
    Touch(TouchPhase::Ended, {100, 300});
    Stroke({270, 800}, {0, -1});
    EXPECT_FALSE(motor->isBoost());
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
}

TEST_F(GestureControlTest, TheGestureRoutinesEndWithTheComponent) {
    Touch(TouchPhase::Began, {100, 300});
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().x, -6);
    engine::Destroy(controls);  // at the end of this frame: its last request still steers once
    harness.Step(2);
    body->set_velocity({0, -10});
    ClearProbes();
    // The same finger goes on to hold, drag 40 px and lift 200 px lower, so a surviving hold,
    // swipe or flick routine would steer or boost.
    for (int i = 0; i < 3; ++i) Touch(TouchPhase::Stationary, {100, 300});
    Touch(TouchPhase::Moved, {60, 300});
    Touch(TouchPhase::Ended, {60, 100});
    for (const Vector2& impulse : Impulses()) EXPECT_FLOAT_EQ(impulse.x, 0);
    EXPECT_FALSE(motor->isBoost());
}

}  // namespace
}  // namespace morvella::controlstest
