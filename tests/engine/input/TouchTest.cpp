/*
 * Feeds finger events to the engine, as raw SDL events or through the harness, and checks the
 * phases, positions, ids and order of the touches it reports. Device finger ids are mapped to
 * small slot numbers, which are given out again once a finger has gone. Input is queued first and
 * becomes visible with the next step, so the checks follow a step.
 */
#include <SDL.h>

#include "InputTestSupport.h"

namespace engine::testing {
namespace {

// On the 100 x 200 screen, (0.5, 0.25) becomes (50, 150): x is 0.5 * 100, and y is flipped to
// count from the bottom, (1 - 0.25) * 200.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;  // fractions of the window from its top-left
    event.tfinger.y = y;
    return event;
}

using TouchTest = InputTest;

TEST_F(TouchTest, FingerEventsFromSdlBecomePhasesSlotsAndMovement) {
    struct Frame {
        std::vector<SDL_Event> events;
        const char* expected;
    };
    // The third row's two motions merge into one move from (50, 150) to (70, 100), hence d20,-50.
    // In the sixth row finger 7 takes the slot freed by 9001 and becomes id 0, yet it is listed
    // after id 1, because the order is that in which touches began.
    const Frame frames[] = {
        {{Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f)}, "0 began 50,150 d0,0"},
        {{}, "0 still 50,150 d0,0"},
        {{Finger(SDL_FINGERMOTION, 9001, 0.6f, 0.25f), Finger(SDL_FINGERMOTION, 9001, 0.7f, 0.5f)},
         "0 moved 70,100 d20,-50"},
        {{Finger(SDL_FINGERDOWN, 42, 0.1f, 0.9f)}, "0 still 70,100 d0,0 | 1 began 10,20 d0,0"},
        {{Finger(SDL_FINGERUP, 9001, 0.7f, 0.5f)}, "0 ended 70,100 d0,0 | 1 still 10,20 d0,0"},
        {{Finger(SDL_FINGERDOWN, 7, 0.2f, 0.5f)}, "1 still 10,20 d0,0 | 0 began 20,100 d0,0"},
        {{Finger(SDL_FINGERUP, 42, 0.1f, 0.9f), Finger(SDL_FINGERUP, 7, 0.2f, 0.5f)},
         "1 ended 10,20 d0,0 | 0 ended 20,100 d0,0"},
        {{}, ""},
    };
    int index = 0;
    for (const Frame& frame : frames) {
        for (const SDL_Event& e : frame.events) InputInjector::QueueSdlEvent(e);
        harness.Step(1);
        EXPECT_EQ(DescribeTouches(), frame.expected) << "frame " << index;
        ++index;
    }
}

TEST_F(TouchTest, ATapWithinOneFrameIsStillSeenToBeginAndEnd) {
    // The first frame shows the touch already at its last position, 12, with no movement; the end
    // is held back one frame so that both phases are seen.
    harness.Touch(5, TouchPhase::Began, {10, 10});
    harness.Touch(5, TouchPhase::Ended, {12, 10});
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 began 12,10 d0,0");
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 ended 12,10 d0,0");
    harness.Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1) << "out of range reads as no touch";
}

TEST_F(TouchTest, LosingFocusCancelsTouchesAndButtons) {
    harness.Touch(1, TouchPhase::Began, {10, 10});
    harness.MouseButton(1, true, {0, 0});
    harness.Step(1);
    // No finger or button event follows, so the cancel and the button's release both have to come
    // from the focus loss itself.
    InputInjector::FocusLost();
    harness.Step(1);
    EXPECT_EQ(DescribeTouches(), "0 canceled 10,10 d0,0");
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    harness.Touch(1, TouchPhase::Canceled, {10, 10});  // a late cancel for a gone finger is ignored
    harness.Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, TenFingersAtMost) {
    // Eleven fingers go down in one frame, and the eleventh gets no touch.
    for (int finger = 0; finger < 11; ++finger)
        harness.Touch(100 + finger, TouchPhase::Began, {1.0f * finger, 0});
    harness.Step(1);
    ASSERT_EQ(Input::touchCount(), 10);
    EXPECT_EQ(Input::GetTouch(9).fingerId, 9);
    // Device finger 103 was the fourth to go down, so it holds slot 3. Of the two steps, the first
    // reports its end and the second drops it.
    harness.Touch(103, TouchPhase::Ended, {3, 0});
    harness.Step(2);
    harness.Touch(200, TouchPhase::Began, {50, 50});
    harness.Step(1);
    EXPECT_EQ(Input::GetTouch(Input::touchCount() - 1).fingerId, 3) << "the freed slot is taken again";
}

}  // namespace
}  // namespace engine::testing
