#pragma once
// Input: what the player does, gathered once a frame at its start from SDL's events (in a
// window), from tests (InputInjector) or from a replayed recording (InputRecording). Include
// this header.
//
// Touches: up to ten fingers in slots 0 to 9 with their phase, screen position and movement
// since the last frame. A finger that touches down and lifts within one frame is still seen:
// it begins in that frame and ends in the next (the same holds for a mouse button or key
// pressed and released within a frame). On a desktop without a touch screen the mouse plays
// a finger (mouse-as-touch, on by default there): the left button is finger 0, and holding
// Ctrl while it is down adds finger 1 mirrored through the point where Ctrl was pressed, so a
// pinch can be made with a mouse. Mouse events are also reported as mouse events.
//
// Mouse: buttons held, pressed and released this frame, position, wheel. Keys: held, pressed,
// released. Axes: "Horizontal" and "Vertical" (arrows or WASD; GetAxis eases towards the keys
// at 3 units a second, GetAxisRaw is -1, 0 or 1), "Mouse ScrollWheel" (0.1 per notch this
// frame), "Mouse X" and "Mouse Y" (0.1 per pixel moved this frame).
//
// Positions are screen points: pixels from the bottom-left, y up, as the cameras use. Nothing
// reads the wall clock; closing the window asks the application to quit.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputRecording.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    /// Starts reading input in the running engine now (the program does, so that the window's
    /// events, closing included, are read from the first frame); otherwise it starts on first use.
    static void Open();

    static int touchCount();
    /// The touch at `index` in touch-down order; a Touch with fingerId -1 when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// A touch screen is present, or the mouse plays a finger.
    static bool touchSupported();
    /// A real touch screen has been seen.
    static bool hasTouchDevice();
    static bool simulateTouchWithMouse();
    static void set_simulateTouchWithMouse(bool simulate);

    /// 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Screen point of the mouse, z = 0.
    static Vector3 mousePosition();
    /// The wheel's turn this frame in notches (y positive away from the player).
    static Vector2 mouseScrollDelta();
    static bool mousePresent() { return true; }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    /// 0 for an unknown axis (logged once per name).
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    /// The device's language as a lower-case ISO 639 code ("en", "ja", "zh"), from the system's
    /// preferred locales; "en" when it names none.
    static std::string systemLanguage();
    /// The preferred locales, most wanted first ("en_US", "ja").
    static std::vector<std::string> preferredLocales();
};

}  // namespace engine
