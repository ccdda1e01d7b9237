#pragma once
// Clicks on UI elements where the player sees them: the centre of the element's rectangle on
// the screen, pressed and released a frame apart with the mouse.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "support/Harness.h"

namespace morvella::testing {

/// The screen point (pixels from the bottom left) at the centre of `element`'s rectangle; a
/// failed expectation when it has none on screen.
engine::Vector2 CentreOf(engine::Component& element);
/// Moves the mouse to `element`'s centre, presses, steps a frame, releases, steps a frame.
void Click(Harness& harness, engine::Component& element);

}  // namespace morvella::testing
