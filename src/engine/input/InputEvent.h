#pragma once
// One raw input event as the input module receives it, from SDL, a test or a recording.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class InputEventKind {
    MouseMove = 0,
    MouseDown = 1,
    MouseUp = 2,
    MouseWheel = 3,
    TouchDown = 4,
    TouchMove = 5,
    TouchUp = 6,
    TouchCancel = 7,
    KeyDown = 8,
    KeyUp = 9,
    FocusLost = 10,  ///< cancels every touch and lets go of every button and key
};

struct InputEvent {
    InputEventKind kind = InputEventKind::MouseMove;
    /// Mouse button (0 left, 1 right, 2 middle, 3 and 4 the side buttons), the platform's finger
    /// id (any number; the module maps it to a slot), or the KeyCode as a number.
    std::int64_t id = 0;
    /// Screen point; for the wheel, the turn in notches (y positive away from the player).
    Vector2 position;
    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
