#include "support/ScreenClicks.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace morvella::testing {

engine::Vector2 CentreOf(engine::Component& element) {
    auto* rect = element.sceneObject()->GetComponent<engine::RectTransform>();
    engine::Vector2 corners[4];
    EXPECT_TRUE(rect && rect->GetScreenCorners(corners)) << element.sceneObject()->name();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void Click(Harness& harness, engine::Component& element) {
    const engine::Vector2 at = CentreOf(element);
    harness.MouseMove(at);
    harness.MouseButton(0, true, at);
    harness.Step(1);
    harness.MouseButton(0, false, at);
    harness.Step(1);
}

}  // namespace morvella::testing
