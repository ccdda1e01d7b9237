#pragma once
// Clicks on UI elements where the player sees them: the centre of the element's rectangle on
// the screen, pressed and released a frame apart with the mouse.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella::testing {

/// The screen point (pixels from the bottom left) at the centre of the object's rectangle; a
/// failed expectation when it has none on screen.
engine::Vector2 CentreOf(engine::SceneObject& object);
engine::Vector2 CentreOf(engine::Component& element);
/// Moves the mouse to the centre, presses, steps a frame, releases, steps a frame.
void Click(Harness& harness, engine::SceneObject& object);
void Click(Harness& harness, engine::Component& element);
/// Clicks the object found at `path` (engine::FindObject); a failed expectation when none is.
void Click(Harness& harness, const char* path);

}  // namespace morvella::testing
