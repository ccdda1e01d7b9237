// "FallingChainProto" under a held drag: the chain grows as the master falls onto spawned
// characters, the role passes to the newest, and the drag pulls the player sideways.

#include <gtest/gtest.h>

#include "chain/prototype/DraggingCursor.h"
#include "chain/prototype/FallingCharacter.h"
#include "chain/prototype/PlayerManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

TEST(FallingChainProtoTest, TheChainGrowsUnderADrag) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.Load("FallingChainProto");
    harness.Step(2);
    auto* manager = prototype::PlayerManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->ConnectedCount(), 1) << "the start master";
    // Held to the right of the screen the whole time.
    harness.MouseButton(0, true, {500, 480});
    float sideways = 0;
    for (int i = 0; i < 600; ++i) {
        harness.MouseMove({500, 480});
        harness.Step(1);
        if (engine::Rigidbody* body = manager->playerObjectRb2d())
            sideways = std::max(sideways, body->velocity().x);
    }
    EXPECT_TRUE(engine::FindFirstObjectOfType<prototype::DraggingCursor>()->isDragging());
    EXPECT_GE(manager->ConnectedCount(), 3);
    int masters = 0;
    for (auto* c : engine::FindObjectsOfType<prototype::ConnectableCharacter>())
        if (c->isMaster()) {
            ++masters;
            EXPECT_EQ(c->sceneObject(), manager->playerObject()) << "the newest joined is master and player";
        }
    EXPECT_EQ(masters, 1);
    EXPECT_GT(sideways, 0.5f) << "the drag pushes the player right";
    EXPECT_TRUE(harness.SavePicture(::testing::TempDir() + "FallingChainProto.png"));
}

}  // namespace
}  // namespace morvella
