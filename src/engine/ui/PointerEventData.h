#pragma once
// One pointer (a finger, or the mouse) as the event system follows it, handed to every
// pointer handler. Screen points are pixels from the bottom-left, y up.

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class SceneObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    /// A finger's id (0..9), or -1 for the mouse.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    /// Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    /// Wheel turn in notches (scroll events).
    Vector2 scrollDelta;
    /// Unscaled time of the press.
    float pressTime = 0;
    /// What the pointer is over, what took the press, what was hit at the press, what is being dragged.
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    /// A handler may set this to tell later ones the event is dealt with.
    bool used = false;
};

}  // namespace engine
