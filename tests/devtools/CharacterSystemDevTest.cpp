// "CharacterSystemDev" under a held drag: the chain grows at the master's points, each new
// master becomes the follower's head, and the follower keeps the bodies behind it in line.

#include <gtest/gtest.h>

#include "chain/charactersystem/ConnectableCharacter.h"
#include "chain/charactersystem/Rb2dController.h"
#include "chain/prototype/PlayerManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

TEST(CharacterSystemDevTest, JoinsFeedTheFollowerHeadFirst) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.Load("CharacterSystemDev");
    harness.Step(2);
    auto* follower = CharacterSystem::Rb2dController::instance();
    auto* manager = prototype::PlayerManager::instance();
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(follower->nodes().size(), 1u) << "the start master";
    harness.MouseButton(0, true, {500, 480});
    float sideways = 0;
    for (int i = 0; i < 600; ++i) {
        harness.MouseMove({500, 480});
        harness.Step(1);
        if (engine::Rigidbody* body = manager->playerObjectRb2d())
            sideways = std::max(sideways, body->velocity().x);
    }
    EXPECT_GT(sideways, 0.5f) << "the drag pushes the head right";
    const auto& nodes = follower->nodes();
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(nodes.size(), static_cast<size_t>(manager->ConnectedCount()));
    EXPECT_EQ(follower->Head()->rb2d.get(), manager->playerObjectRb2d()) << "the newest master leads";
    int masters = 0;
    for (auto* c : engine::FindObjectsOfType<CharacterSystem::ConnectableCharacter>())
        masters += c->isMaster();
    EXPECT_EQ(masters, 1);
    // Every body behind the head hangs within a few links of the one ahead.
    for (size_t i = 1; i < nodes.size(); ++i)
        EXPECT_LT(engine::Vector3::Distance(nodes[i].position(), nodes[i - 1].position()), 6) << i;
    EXPECT_TRUE(harness.SavePicture(::testing::TempDir() + "CharacterSystemDev.png"));
}

}  // namespace
}  // namespace morvella
