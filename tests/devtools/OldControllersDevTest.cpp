// "OldControllersDev": the live gestures drive the older head controller (a press right of the
// falling head pushes it right), and the keys drive the kinematic block of the control system.

#include <gtest/gtest.h>

#include "chain/MVWorldObject.h"
#include "chain/MorvellaManager.h"
#include "chain/nodegraph/MVKinematicObject.h"
#include "chain/oldcontrollers/MVControlSystem.h"
#include "chain/oldcontrollers/MVController.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Steers two older controllers by simulated input in one loaded scene. First the pointer is held
// on the right and then on the left, and the sideways speed of the player's body is read back;
// afterwards the D key moves the control system's block, whose position is compared before and
// after. The thirty frames at the start come before the controller and the player object are
// looked up, and both are required before a gesture is sent.
TEST(OldControllersDevTest, GesturesSteerTheHeadAndKeysTheBlock) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.Load("OldControllersDev");
    harness.Step(30);
    ASSERT_NE(engine::FindFirstObjectOfType<MVController>(), nullptr);
    ASSERT_NE(MVRuntimeData::PlayerObject(), nullptr);
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        // Side 1 gives x = 500 and side -1 gives x = 40, equally far from 270.
        const engine::Vector2 at{270 + side * 230, 480};
        harness.MouseButton(0, true, at);
        float vx = 0;
        for (int i = 0; i < 10; ++i) {
            harness.MouseMove(at);
            harness.Step(1);
            vx = MVRuntimeData::PlayerObject()->rb2d()->velocity().x;
        }
        // Multiplying by the side lets one check serve both directions: a speed of -3 with side -1
        // gives 3. In the second pass the push also has to overcome any speed left from the first.
        EXPECT_GT(vx * side, 1) << "pushed towards the pointer";
        harness.MouseButton(0, false, at);
        harness.Step(1);
    }

    auto* system = engine::FindFirstObjectOfType<MVKinematicControlSystem>();
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->controller(), nullptr);
    EXPECT_EQ(system->controller()->targetObject(), system->controllerObject());
    engine::Rigidbody* block = system->controllerObject()->GetMainRigidbody();
    ASSERT_NE(block, nullptr);
    const engine::Vector2 from = block->position();
    harness.Key(engine::KeyCode::D, true);
    harness.Step(10);
    harness.Key(engine::KeyCode::D, false);
    harness.Step(1);
    EXPECT_GT(block->position().x, from.x + 0.5f);
    EXPECT_LT(block->position().y, from.y) << "the constant fall";
    EXPECT_TRUE(harness.SavePicture(::testing::TempDir() + "OldControllersDev.png"));
}

}  // namespace
}  // namespace morvella
