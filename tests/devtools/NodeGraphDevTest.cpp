// "NodeGraphDev" played by keys and a click: joins, an insertion, a middle and an end removal,
// checked through the relays and the sockets' records, each solved event logged.

#include <gtest/gtest.h>

#include <algorithm>

#include "chain/nodegraph/MVConnectionSolver.h"
#include "chain/nodegraph/MVRigidbodyNodeBranch.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/MVRigidbodyNodeRelay.h"
#include "chain/nodegraph/MVRigidbodyNodeSocket.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Drives a ragdoll chain through one run of joins, an insertion and two removals by simulated
// input, and compares the connection counts, the live relays and the log with the numbers
// expected. The fixture loads the scene and runs two frames before it looks the modules up. The
// key presses build on each other, so their order in the test matters: the expected numbers follow
// from the chain that the press before left behind.
class NodeGraphDevTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Load("NodeGraphDev");
        harness.Step(2);
        // A failed assertion here makes gtest skip the test body, so the counts there can rely on
        // five modules.
        ASSERT_EQ(Modules().size(), 5u);
    }

    static std::vector<MVRigidbodyNodeRagdollModule*> Modules() {
        return engine::FindObjectsOfType<MVRigidbodyNodeRagdollModule>();
    }
    static int Count(int connections) {
        auto mods = Modules();
        return static_cast<int>(std::count_if(mods.begin(), mods.end(), [connections](auto* m) {
            return m->GetConnectionCount() == connections;
        }));
    }
    // Counts the live relays and checks each one's wiring on the way. A relay whose sockets fail
    // the cast is reported and skipped, yet it stays in the count.
    static int Relays() {
        int live = 0;
        for (auto* r : engine::FindObjectsOfType<MVRigidbodyNodeRelay>()) {
            // A relay already asked to go can still turn up in the search, and it must not count
            // as a join.
            if (r->IsDestroyRequested()) continue;
            ++live;
            // Each relay holds two sockets that hold each other.
            auto* a = dynamic_cast<MVRigidbodyNodeSocket*>(r->nodeA());
            auto* b = dynamic_cast<MVRigidbodyNodeSocket*>(r->nodeB());
            EXPECT_TRUE(a && b);
            if (!a || !b) continue;
            EXPECT_EQ(a->connection().node.get(), b);
            EXPECT_EQ(b->connection().node.get(), a);
            EXPECT_EQ(MVConnectionSolver::GetNodeRelay(a), r);
        }
        return live;
    }
    // Holds the key for one frame and leaves it up for another, so that the next press starts from
    // a released keyboard.
    void Press(engine::KeyCode key) {
        harness.Key(key, true);
        harness.Step(1);
        harness.Key(key, false);
        harness.Step(1);
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
};

TEST_F(NodeGraphDevTest, KeysJoinInsertAndRemove) {
    harness.MouseButton(0, true, {150, 760});
    harness.Step(1);
    harness.MouseButton(0, false, {150, 760});
    harness.Step(1);
    EXPECT_EQ(harness.log().Count("NodeGraphDev: joined"), 1);
    EXPECT_EQ(Relays(), 1);
    Press(engine::KeyCode::J);
    EXPECT_EQ(Relays(), 2);
    EXPECT_EQ(Count(2), 1) << "a chain of three";

    Press(engine::KeyCode::I);
    // Inserting cuts one link and joins the newcomer to both its ends: 2 earlier joins + 2 = 4,
    // and 2 relays - 1 + 2 = 3.
    EXPECT_EQ(harness.log().Count("NodeGraphDev: cut"), 1);
    EXPECT_EQ(harness.log().Count("NodeGraphDev: joined"), 4);
    EXPECT_EQ(Relays(), 3);
    EXPECT_EQ(Count(2), 2) << "a chain of four";
    EXPECT_EQ(Count(0), 1);

    Press(engine::KeyCode::M);
    EXPECT_EQ(harness.log().Count("left the chain"), 1);
    // Both links of the middle ragdoll go and its neighbours are joined to each other: 3 - 2 + 1 =
    // 2 relays.
    EXPECT_EQ(Relays(), 2);
    EXPECT_EQ(Count(0), 2);
    EXPECT_EQ(Count(2), 1);

    Press(engine::KeyCode::E);
    EXPECT_EQ(harness.log().Count("left the chain"), 2);
    // An end has a single link, so one relay goes and nothing needs rejoining.
    EXPECT_EQ(Relays(), 1);
    EXPECT_EQ(Count(0), 3);
    EXPECT_EQ(Count(1), 2);
    harness.Step(30);
    EXPECT_EQ(Relays(), 1);
    EXPECT_TRUE(harness.SavePicture(::testing::TempDir() + "NodeGraphDev.png"));
}

TEST_F(NodeGraphDevTest, LeavingTheSceneGivesGravityBack) {
    // Gravity is global to the physics, so a scene that turns it off must not pass that on to the
    // next one loaded.
    EXPECT_EQ(engine::Physics::gravity(), engine::Vector2(0, 0));
    harness.Load("ChainDev");
    harness.Step(2);
    EXPECT_EQ(engine::Physics::gravity(), engine::Vector2(0, -9.81f));
}

}  // namespace
}  // namespace morvella
