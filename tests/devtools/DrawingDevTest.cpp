// The drawing scene played headless: the balls come to rest on the drawn line, a swipe
// draws a new one that becomes the collider, and the camera's picture is tinted.

#include <gtest/gtest.h>

#include <cstdlib>

#include "devtools/PolylineDrawer.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/scene/Objects.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

TEST(DrawingDevTest, BallsRestOnTheLineAndASwipeDrawsANewOne) {
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true});
    SceneBooter::InstallBootHook();
    harness.Load("DrawingDev");
    ASSERT_TRUE(harness.StepUntil([] { return engine::FindFirstObjectOfType<PolylineDrawer>() != nullptr; }));
    harness.Step(240);
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject* ball = engine::FindObject("Ball " + std::to_string(i));
        ASSERT_TRUE(ball) << i;
        EXPECT_GT(ball->transform().position().y, -7.0f) << "ball " << i << " fell through the line";
        EXPECT_LT(ball->transform().position().y, 3.0f) << "ball " << i << " did not fall";
    }

    // A swipe across the lower screen: the new line, then the collider at its end.
    auto* drawer = engine::FindFirstObjectOfType<PolylineDrawer>();
    auto* edge = drawer->sceneObject()->GetComponent<engine::EdgeCollider>();
    const auto before = edge->points();
    harness.MouseMove({60, 820});
    harness.MouseButton(0, true, {60, 820});
    harness.Step(1);
    for (float x = 80; x <= 480; x += 20) {
        harness.MouseMove({x, 820 - (x - 60) / 10});
        harness.Step(1);
    }
    EXPECT_GT(drawer->positions().size(), 10u);
    EXPECT_EQ(edge->points(), before) << "the collider changes only at the swipe's end";
    harness.MouseButton(0, false, {480, 778});
    harness.Step(2);
    EXPECT_EQ(edge->points().size(), drawer->positions().size());

    // The background through the warm tint: blue cut the most.
    const engine::Color32 corner = harness.PixelAt(5, 5);
    EXPECT_GT(corner.r, corner.b + 40);
    if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
        harness.SavePicture(std::string(folder) + "/DrawingDev.png");
}

}  // namespace
}  // namespace morvella::testing
