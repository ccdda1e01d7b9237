/*
 * Drives the mouse and checks the touches that Input makes from it. The left button plays finger
 * 0, and Ctrl adds finger 1, mirrored through the point where the button went down. Each test
 * alternates queued input with steps, since DescribeTouches gives the phases of the latest frame
 * alone.
 */
#include "InputTestSupport.h"

namespace engine::testing {
namespace {

using MouseAsTouchTest = InputTest;

TEST_F(MouseAsTouchTest, TheLeftButtonPlaysFingerZero) {
    ASSERT_TRUE(Input::simulateTouchWithMouse()) << "on by default without a touch screen";
    EXPECT_TRUE(Input::touchSupported());
    harness.MouseButton(0, true, {10, 20});
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 began 10,20 d0,0");
    harness.MouseMove({15, 20});
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 moved 15,20 d5,0");
    EXPECT_TRUE(Input::GetMouseButton(0)) << "still a mouse too";
    // Button 1 goes down in the very frame button 0 comes up, so a finger played by it would show
    // beside the ended one.
    harness.MouseButton(1, true, {15, 20});
    harness.MouseButton(0, false, {15, 20});
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 ended 15,20 d0,0") << "other buttons play no finger";
    harness.Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(MouseAsTouchTest, CtrlAddsAFingerMirroredThroughWhereItWasPressed) {
    harness.MouseButton(0, true, {50, 100});
    harness.Step(1);
    harness.Key(KeyCode::LeftControl, true);
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 still 50,100 d0,0 | 1 began 50,100 d0,0");
    // Finger 1 sits at twice the press point minus the mouse: 2 * (50, 100) - (60, 110) = (40,
    // 90).
    harness.MouseMove({60, 110});
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 moved 60,110 d10,10 | 1 moved 40,90 d-10,-10")
        << "the fingers spread: a pinch";
    harness.Key(KeyCode::LeftControl, false);
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 still 60,110 d0,0 | 1 ended 40,90 d0,0");
    // Ctrl held as the button goes down: both fingers at once, both lift with the button.
    harness.MouseButton(0, false, {60, 110});
    // The first step reports the lift and the second clears it, so the next press starts with no
    // touches left.
    harness.Step(2);
    harness.Key(KeyCode::RightControl, true);
    harness.MouseButton(0, true, {20, 20});
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 began 20,20 d0,0 | 1 began 20,20 d0,0");
    // The release also carries the mouse 10 to the right, so both ended touches have movement: 2 *
    // 20 - 30 puts finger 1 at x = 10.
    harness.MouseButton(0, false, {30, 20});
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 ended 30,20 d10,0 | 1 ended 10,20 d-10,0");
}

TEST_F(MouseAsTouchTest, SwitchedOffTheMouseIsOnlyAMouse) {
    // Simulation alone makes touchSupported true, so it is switched off along with the touch
    // device.
    Input::set_simulateTouchWithMouse(false);
    InputInjector::OverrideTouchDevice(false);
    EXPECT_FALSE(Input::touchSupported());
    harness.MouseButton(0, true, {10, 20});
    harness.Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
}  // namespace engine::testing
