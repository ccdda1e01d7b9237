/*
 * Builds the scene that node-connection tests run in and judges the joins it ends up with. SetUp
 * puts the map and the solver in place and starts recording solved requests in two vectors; Spawn
 * then adds ragdolls and hands back their parts as a Ragdoll, whose Socket picks the socket a test
 * gives to the solver. Requests are solved during a harness step, so a test asks, steps, and only
 * then calls ExpectJoined or ExpectFree. The pointers in a Ragdoll are borrowed from the scene and
 * must not be used after its object is destroyed.
 */
#pragma once
// A node-graph bench for the tests: the map and the solver (with the game's relay template),
// ragdolls from the game's template with a given order, and the walk along a joined chain.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "chain/nodegraph/MVCollisionObject.h"
#include "chain/nodegraph/MVCommonGameObject.h"
#include "chain/nodegraph/MVConnectionSolver.h"
#include "chain/nodegraph/MVRigidbodyNodeBranch.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/nodegraph/MVRigidbodyNodeRelay.h"
#include "chain/nodegraph/MVRigidbodyNodeSocket.h"
#include "chain/nodegraph/TransformToMVGameObjectMap.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::nodegraph_test {

struct Ragdoll {
    engine::SceneObject* object = nullptr;
    MVRagdollGameObject* go = nullptr;
    MVRigidbodyNodeRagdollModule* mod = nullptr;
    MVRigidbodyNodeBranch* branch = nullptr;

    /// "HandL", "HandR", "FootL" or "FootR".
    MVRigidbodyNodeSocket* Socket(const std::string& limb) const {
        // The limb is told by the name of the socket's parent object, not of the socket itself. An
        // unknown name gives null.
        for (const auto& s : branch->sockets())
            if (s && s->transform().parent()->sceneObject()->name() == limb) return s.get();
        return nullptr;
    }
};

/// Sets a module's own order (a scene value) and puts its current order there.
inline void SetOwnOrder(MVRigidbodyNodeModule* mod, int order) {
    // Writes the field by its serialized name, as loading a scene would, because that is the value
    // the reset on the last line goes back to.
    engine::ReadContext context("test");
    engine::ReadFields(nlohmann::json{{"_orderInConnection", order}}, *mod, context);
    mod->ResetCurrentOrderInConnection();
}

class NodeGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without gravity, spawned bodies stay where they were put until a joint or a push moves
        // them.
        engine::Physics::set_gravity({0, 0});
        engine::SceneObject::Create("Map")->AddComponent<TransformToMVGameObjectMap>();
        solver = engine::SceneObject::Create("Solver")->AddComponent<MVConnectionSolver>();
        solver->set_connectionNodeRelayPrefab(
            engine::Assets::Get<engine::Template>("templates/nodegraph/Relay"));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a solver
        // that lacks its relay.
        ASSERT_NE(solver->connectionNodeRelayPrefab(), nullptr);
        solvedJoins.clear();
        solvedCuts.clear();
        MVConnectionSolver::AddConnectionRequestSolvedListener(
            [this](const MVRigidbodyNodeRequest& r) { solvedJoins.push_back(r); });
        MVConnectionSolver::AddDisconnectionRequestSolvedListener(
            [this](const MVRigidbodyNodeRequest& r) { solvedCuts.push_back(r); });
    }

    Ragdoll Spawn(engine::Vector2 position, int order, const std::string& name = "Ragdoll") {
        auto tpl = engine::Assets::Get<engine::Template>("templates/nodegraph/Ragdoll");
        Ragdoll r;
        r.object = engine::Instantiate(tpl, {position.x, position.y, 0}, 0);
        r.object->set_name(name);
        r.go = r.object->GetComponent<MVRagdollGameObject>();
        r.mod = r.object->GetComponent<MVRigidbodyNodeRagdollModule>();
        r.branch = r.mod->branch();
        // Set after instantiation so that it replaces whatever order the template carried.
        SetOwnOrder(r.mod, order);
        return r;
    }

    /// Every relay body alive now (those destroyed this frame still count until it ends).
    static std::vector<MVRigidbodyNodeRelay*> LiveRelays() {
        // A search can still return a relay whose destruction has been requested, so those are
        // dropped here.
        std::vector<MVRigidbodyNodeRelay*> live;
        for (MVRigidbodyNodeRelay* r : engine::FindObjectsOfType<MVRigidbodyNodeRelay>())
            if (!r->IsDestroyRequested()) live.push_back(r);
        return live;
    }

    /// Checks that two sockets hold each other through one live relay hinged to both.
    static void ExpectJoined(MVRigidbodyNodeSocket* s, MVRigidbodyNodeSocket* t) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(s, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(s->connection().node.get(), t);
        EXPECT_EQ(t->connection().node.get(), s);
        EXPECT_EQ(s->connection().mod.get(), t->module());
        EXPECT_EQ(t->connection().mod.get(), s->module());
        EXPECT_TRUE(s->isConnected());
        EXPECT_TRUE(t->isConnected());
        MVRigidbodyNodeRelay* relay = MVConnectionSolver::GetNodeRelay(s);
        ASSERT_NE(relay, nullptr);
        // Both sockets must name the same relay, and its count of 2 stands for one link to each of
        // them.
        EXPECT_EQ(MVConnectionSolver::GetNodeRelay(t), relay);
        EXPECT_FALSE(relay->IsDestroyRequested());
        EXPECT_EQ(relay->GetConnectionCount(), 2);
        ASSERT_NE(relay->jointA(), nullptr);
        ASSERT_NE(relay->jointB(), nullptr);
        EXPECT_TRUE(relay->jointA()->isActiveAndEnabled());
        EXPECT_TRUE(relay->jointB()->isActiveAndEnabled());
    }

    // The counterpart of ExpectJoined: no partner, no relay, and the collider back on.
    static void ExpectFree(MVRigidbodyNodeSocket* s) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->connection().node.get(), nullptr);
        EXPECT_FALSE(s->isConnected());
        EXPECT_EQ(MVConnectionSolver::GetNodeRelay(s), nullptr);
        EXPECT_TRUE(s->GetMainCollider()->enabled()) << "a free socket's own collider is on";
    }

    // Given the game's asset folder because the relay and ragdoll templates are loaded from it by
    // path.
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    MVConnectionSolver* solver = nullptr;
    std::vector<MVRigidbodyNodeRequest> solvedJoins;
    std::vector<MVRigidbodyNodeRequest> solvedCuts;
};

}  // namespace morvella::nodegraph_test
