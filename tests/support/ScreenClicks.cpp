/*
 * Turns an object, a component or a scene path into a left-to-right chain of lookups that ends in
 * one mouse click. The path and component overloads resolve to an object, and the object overload
 * sends the move, press and release through the harness.
 */
#include "support/ScreenClicks.h"

#include <gtest/gtest.h>

#include "engine/scene/Objects.h"
#include "engine/ui/RectTransform.h"

namespace morvella::testing {

engine::Vector2 CentreOf(engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    engine::Vector2 corners[4];
    EXPECT_TRUE(rect && rect->GetScreenCorners(corners)) << object.name();
    // Corners 0 and 2 are taken as opposite ends of a diagonal, so their midpoint is the centre.
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

engine::Vector2 CentreOf(engine::Component& element) {
    return CentreOf(*element.sceneObject());
}

void Click(Harness& harness, engine::SceneObject& object) {
    const engine::Vector2 at = CentreOf(object);
    harness.MouseMove(at);
    harness.MouseButton(0, true, at);
    harness.Step(1);
    harness.MouseButton(0, false, at);
    harness.Step(1);
}

void Click(Harness& harness, engine::Component& element) {
    Click(harness, *element.sceneObject());
}

void Click(Harness& harness, const char* path) {
    engine::SceneObject* object = engine::FindObject(path);
    EXPECT_TRUE(object) << path;
    // The expectation above does not end the function, so a missing object must be skipped here.
    if (object) Click(harness, *object);
}

}  // namespace morvella::testing
