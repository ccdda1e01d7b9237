// "NodeAlignDev" and "NodeTriggerDev" run headless: the line forms from the lowest ragdoll,
// and in the trigger scene fallers are joined to the held ragdoll and removed again, grey for
// a while and then given back.

#include <gtest/gtest.h>

#include <cmath>

#include "chain/nodegraph/MVCommonGameObject.h"
#include "chain/nodegraph/MVConnectionSolver.h"
#include "chain/nodegraph/MVRigidbodyNodeAlignment.h"
#include "chain/nodegraph/MVRigidbodyNodeBranch.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

class NodeSceneDevTest : public ::testing::Test {
protected:
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
};

/// How far the ragdolls' centres lie from the vertical through the lowest, at most.
float Spread() {
    auto objects = engine::FindObjectsOfType<MVRagdollGameObject>();
    const MVRagdollGameObject* lowest = nullptr;
    for (auto* o : objects)
        if (!lowest || o->transform().position().y < lowest->transform().position().y) lowest = o;
    float spread = 0;
    for (auto* o : objects)
        spread = std::max(spread, std::abs(o->transform().position().x - lowest->transform().position().x));
    return spread;
}

TEST_F(NodeSceneDevTest, TheLineFormsFromTheLowestRagdoll) {
    harness.Load("NodeAlignDev");
    harness.Step(2);
    const float before = Spread();
    EXPECT_GT(before, 3);
    harness.Step(600);
    auto* alignment = engine::FindFirstObjectOfType<MVRigidbodyNodeAlignment>();
    ASSERT_NE(alignment, nullptr);
    ASSERT_NE(alignment->startingNode(), nullptr);
    EXPECT_TRUE(harness.log().Contains("5 ragdolls chained"));
    for (auto* m : engine::FindObjectsOfType<MVRigidbodyNodeRagdollModule>())
        EXPECT_GE(m->GetConnectionCount(), 1);
    EXPECT_LT(Spread(), 1.5f) << "pulled into a vertical line";
    EXPECT_TRUE(harness.SavePicture(::testing::TempDir() + "NodeAlignDev.png"));

    // A switches the auto adjust off: then only Space pulls.
    harness.Key(engine::KeyCode::A, true);
    harness.Step(1);
    harness.Key(engine::KeyCode::A, false);
    harness.Step(1);
    EXPECT_FALSE(alignment->autoAdjust());
}

TEST_F(NodeSceneDevTest, TriggersJoinAndRemoveFallers) {
    int joins = 0, cuts = 0;
    harness.Load("NodeTriggerDev");
    MVConnectionSolver::AddConnectionRequestSolvedListener([&](const MVRigidbodyNodeRequest&) { ++joins; });
    MVConnectionSolver::AddDisconnectionRequestSolvedListener([&](const MVRigidbodyNodeRequest&) { ++cuts; });
    bool seenGrey = false;
    for (int i = 0; i < 1200 && !seenGrey; ++i) {
        harness.Step(1);
        for (auto* o : engine::FindObjectsOfType<MVRagdollGameObject>()) {
            const engine::Color c = o->sceneObject()->GetComponent<engine::SpriteRenderer>()->color();
            if (std::abs(c.r - 0.125f) < 1e-3f) seenGrey = true;
        }
    }
    EXPECT_GT(joins, 0);
    EXPECT_GT(cuts, 0);
    ASSERT_TRUE(seenGrey);
    EXPECT_TRUE(harness.SavePicture(::testing::TempDir() + "NodeTriggerDev.png"));
    harness.Step(130);
    for (auto* o : engine::FindObjectsOfType<MVRagdollGameObject>())
        EXPECT_NEAR(o->sceneObject()->GetComponent<engine::SpriteRenderer>()->color().r, 0.25f, 1e-3f)
            << "given back after 2 s";
}

}  // namespace
}  // namespace morvella
