// "DragSteerDev" steered by the mouse: held right of the falling head it pushes the head
// right, held left it pushes it left; the adjuster holds the fall speed of the chain length.

#include <gtest/gtest.h>

#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "chain/drag/MorvellaController.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella {
namespace {

TEST(DragSteerDevTest, TheMouseSteersTheFallingHead) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.Load("DragSteerDev");
    harness.Step(30);
    ASSERT_NE(MVRuntimeData::PlayerObject(), nullptr);
    auto* adjuster = engine::FindFirstObjectOfType<drag::PlayerAttitudeAdjuster>();
    ASSERT_NE(adjuster, nullptr);
    const auto settings = MVWorldSettings::Current();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(adjuster->targetSpeed(), 0) << "no join yet";
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        const engine::Vector2 at{270 + side * 230, 480};
        harness.MouseButton(0, true, at);
        harness.Step(1);
        float vx = 0;
        for (int i = 0; i < 20; ++i) {
            harness.MouseMove(at);
            harness.Step(1);
            vx = MVRuntimeData::PlayerObject()->rb2d()->velocity().x;
        }
        EXPECT_GT(vx * side, 1) << "pushed towards the pointer";
        harness.MouseButton(0, false, at);
        harness.Step(1);
    }
    EXPECT_TRUE(harness.SavePicture(::testing::TempDir() + "DragSteerDev.png"));
}

}  // namespace
}  // namespace morvella
