#pragma once
// One finger on the screen as the game reads it in a frame.

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase {
    Began = 0,       ///< touched down this frame
    Moved = 1,       ///< moved since the last frame
    Stationary = 2,  ///< down, and did not move since the last frame
    Ended = 3,       ///< lifted this frame (gone next frame)
    Canceled = 4,    ///< taken away by the system this frame, e.g. the window lost focus (gone next frame)
};

struct Touch {
    /// The finger's slot, 0 to 9: the lowest free one when it touched down, kept until it is gone.
    /// -1 marks no touch at all.
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Began;
    /// Screen point (pixels from the bottom-left).
    Vector2 position;
    /// Movement since the last frame (zero in the frame it began).
    Vector2 deltaPosition;
};

}  // namespace engine
