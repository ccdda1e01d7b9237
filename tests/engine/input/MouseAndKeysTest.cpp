/*
 * Queues mouse, wheel, key and window events, steps the harness, and reads back what Input reports
 * for that frame. Some events go in as raw SDL events and others through InputInjector or the
 * harness's helpers, so both ways in are exercised. The button, axis and key checks depend on how
 * many steps have run since the event, as press and release edges last a single frame.
 */
#include <SDL.h>

#include "InputTestSupport.h"
#include "engine/core/Engine.h"

namespace engine::testing {
namespace {

using MouseAndKeysTest = InputTest;

TEST_F(MouseAndKeysTest, ButtonsArePressedHeldAndReleasedFrameByFrame) {
    struct Frame {
        std::vector<InputEvent> events;
        bool held, down, up;
    };
    // The fifth row presses and releases inside one frame: that frame still reads as held and
    // down, and the release is put off to the sixth, which has no events. The last row releases a
    // button that is already up, so no second release is reported.
    const Frame frames[] = {
        {{{InputEventKind::MouseDown, 0, {5, 5}}}, true, true, false},
        {{}, true, false, false},
        {{{InputEventKind::MouseUp, 0, {6, 5}}}, false, false, true},
        {{}, false, false, false},
        {{{InputEventKind::MouseDown, 0, {7, 5}}, {InputEventKind::MouseUp, 0, {7, 5}}}, true, true, false},
        {{}, false, false, true},  // a click inside one frame still gets its release
        {{{InputEventKind::MouseUp, 0, {7, 5}}}, false, false, false},
    };
    int index = 0;
    for (const Frame& frame : frames) {
        for (const InputEvent& e : frame.events) InputInjector::Queue(e);
        harness.Step(1);
        EXPECT_EQ(Input::GetMouseButton(0), frame.held) << "frame " << index;
        EXPECT_EQ(Input::GetMouseButtonDown(0), frame.down) << "frame " << index;
        EXPECT_EQ(Input::GetMouseButtonUp(0), frame.up) << "frame " << index;
        EXPECT_FALSE(Input::GetMouseButton(1));
        ++index;
    }
    // The position follows button events too: no move was queued, and the last release was at (7,
    // 5).
    EXPECT_EQ(Input::mousePosition(), (Vector3{7, 5, 0}));
}

TEST_F(MouseAndKeysTest, WheelAndMotionAreNamedAxesOfTheirFrame) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    InputInjector::QueueSdlEvent(wheel);
    // Moving to x = 10 is expected to read 1.0 on the axis and one wheel notch 0.1, while
    // mouseScrollDelta keeps the whole notch.
    harness.MouseMove({10, 0});
    harness.Step(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    // A step without new events brings both axes back to 0, as they hold one frame's motion and
    // not a running total.
    harness.Step(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Fire42"), 0);
    EXPECT_TRUE(harness.log().Contains("no input axis named 'Fire42'"));
}

TEST_F(MouseAndKeysTest, KeysAndTheHorizontalAxisEaseTowardsTheHeldDirection) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_RIGHT;
    InputInjector::QueueSdlEvent(press);
    harness.Step(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // The eased axis climbs by 3 per second, which is 0.05 in a step of 1/60 s. Twenty more steps
    // would make 1.05, so the later check for exactly 1 also shows that it stops there.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60, 1e-4);
    harness.Step(20);
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1) << "reaches the key after a third of a second";
    harness.Key(KeyCode::RightArrow, false);
    harness.Key(KeyCode::A, true);
    harness.Step(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Right is released and A pressed in the same frame while the axis stands at 1. It drops to 0
    // before easing, giving -0.05; easing on from 1 would give 0.95.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60, 1e-4) << "turning round starts from 0";
}

TEST_F(MouseAndKeysTest, ClosingTheWindowAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    InputInjector::QueueSdlEvent(quit);
    // No step is run first: the request has to be visible as soon as the event is queued.
    EXPECT_TRUE(harness.engine().quitRequested());
}

TEST_F(MouseAndKeysTest, LanguageComesFromThePreferredLocalesOrTheOverride) {
    std::string language = Input::systemLanguage();
    EXPECT_GE(language.size(), 2u);
    // Only lowercase letters pass, so a locale with a region, such as "en-US", has to be cut to
    // its language.
    for (char c : language) EXPECT_TRUE(c >= 'a' && c <= 'z') << language;
    InputInjector::OverrideSystemLanguage("ja");
    EXPECT_EQ(Input::systemLanguage(), "ja");
}

}  // namespace
}  // namespace engine::testing
