// The scene triggers: the connector joins what enters, the disconnector and the repulsion
// object remove it from its chain and grey it for 2 s with its connection colliders off.

#include <gtest/gtest.h>

#include <cmath>

#include "NodeGraphTestKit.h"
#include "chain/nodegraph/MVNodeTriggers.h"
#include "engine/physics/Collision.h"
#include "engine/render/Render.h"

namespace morvella::nodegraph_test {
namespace {

using engine::Color;
using engine::Vector2;

// A factor for the sprite's colour, not the colour a greyed object ends up with; see IsGrey.
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Calls the triggers' handlers by hand with a chosen collider or object, so no test depends on
// bodies really overlapping. The handlers only queue requests; the harness step after them lets
// the solver act.
class NodeTriggersTest : public NodeGraphTest {
protected:
    /// `n` ragdolls in a line, each one's left hand to the next one's left foot; orders 1.. .
    std::vector<Ragdoll> Chain(int n) {
        std::vector<Ragdoll> chain;
        // Each ragdoll is placed 2.4 below the one before: a chain of three stands at y = 0, -2.4
        // and -4.8 with orders 1, 2 and 3.
        for (int i = 0; i < n; ++i) chain.push_back(Spawn({0, -2.4f * i}, i + 1, "R" + std::to_string(i)));
        harness.Step(1);
        for (int i = 0; i + 1 < n; ++i) {
            MVConnectionSolver::Connect(chain[i].Socket("HandL"), chain[i].mod, chain[i + 1].Socket("FootL"),
                                        chain[i + 1].mod);
            // One step for each link, so that a join is solved before the next one is asked for.
            harness.Step(1);
        }
        // Forgets the joins made while building, four for a chain of five, so a test sees only
        // those it causes. solvedCuts is not cleared, as building is expected to cut nothing.
        solvedJoins.clear();
        return chain;
    }
    /// The torso's art (the template's) and its grey.
    static constexpr Color kArt{0.25f, 0.45f, 0.75f, 1};
    // Grey is the art colour times the grey factor: (0.25, 0.45, 0.75) becomes (0.125, 0.225,
    // 0.375), with alpha kept at 1.
    static bool IsGrey(const Ragdoll& r) {
        const Color c = r.object->GetComponent<engine::SpriteRenderer>()->color();
        return c == Color{kArt.r * kGrey.r, kArt.g * kGrey.g, kArt.b * kGrey.b, 1};
    }
    // True only when every socket's collider is on, so a false result means that at least one is
    // off.
    static bool ConnectionCollidersOn(const Ragdoll& r) {
        for (const auto& s : r.branch->sockets())
            if (!s->GetMainCollider()->enabled()) return false;
        return true;
    }
    // The box on the ragdoll's root object, passed to the handlers as the collider that entered.
    static engine::Collider* BodyCollider(const Ragdoll& r) {
        return r.object->GetComponent<engine::BoxCollider>();
    }

    MVTriggerNodeDisconnector* Disconnector() {
        return engine::SceneObject::Create("Disconnector")->AddComponent<MVTriggerNodeDisconnector>();
    }
    // Steps a frame itself after creating the object, so any request already queued by the test is
    // solved before this returns.
    MVTestRepulsionObject* Repulsion(Vector2 at) {
        auto tpl = std::make_shared<engine::Template>(nlohmann::json::parse(R"({
          "name": "Repulsion",
          "components": [{"type": "MVGameObjectColliderModule"},
                         {"type": "MVTestRepulsionObject", "colliderModule": "Repulsion", "_feedbackForceMode": 1}]})"));
        auto* r = engine::Instantiate(tpl, {at.x, at.y, 0}, 0)->GetComponent<MVTestRepulsionObject>();
        harness.Step(1);
        return r;
    }
};

TEST_F(NodeTriggersTest, AMiddleObjectIsCutFromBothGreyedAndGivenBack) {
    auto chain = Chain(5);
    const Ragdoll& b = chain[2];
    auto* disconnector = Disconnector();
    harness.Step(1);
    disconnector->OnTriggerEnter(BodyCollider(b));
    harness.Step(1);
    // Object 2 was held by 1 and by 3, which makes two cuts; the solver then closes the gap with a
    // single join between 1 and 3.
    EXPECT_EQ(solvedCuts.size(), 2u);
    ASSERT_EQ(solvedJoins.size(), 1u);
    ExpectJoined(chain[1].Socket("HandL"), chain[3].Socket("FootL"));
    EXPECT_EQ(b.mod->GetConnectionCount(), 0);
    EXPECT_TRUE(IsGrey(b));
    EXPECT_FALSE(ConnectionCollidersOn(b));
    harness.Step(100);  // 1.67 s
    EXPECT_TRUE(IsGrey(b));
    // With the first frame this makes 1 + 100 + 25 = 126 frames, or 2.1 s at 60 a second, just
    // past the 2 s of grey.
    harness.Step(25);
    EXPECT_FALSE(IsGrey(b));
    // Not being grey is not enough: the exact art colour has to return.
    EXPECT_EQ(b.object->GetComponent<engine::SpriteRenderer>()->color(), kArt);
    EXPECT_TRUE(ConnectionCollidersOn(b));
}

TEST_F(NodeTriggersTest, AnEndObjectIsCutOnceAndCalledBackOnce) {
    auto chain = Chain(3);
    auto* disconnector = Disconnector();
    disconnector->OnTriggerEnter(BodyCollider(chain[2]));
    harness.Step(1);
    // The last object has one neighbour, so there is one cut and nobody on its other side to join.
    // Its neighbour keeps the link to the first object, hence the count of 1 below.
    EXPECT_EQ(solvedCuts.size(), 1u);
    EXPECT_TRUE(solvedJoins.empty());
    EXPECT_TRUE(IsGrey(chain[2]));
    EXPECT_FALSE(IsGrey(chain[1]));
    EXPECT_EQ(chain[1].mod->GetConnectionCount(), 1);
}

// Five calls that must be ignored: an object with no connection and a collider whose object is not
// in the map for the disconnector, then an unconnected object, a positive contact and a
// switched-off repulsion object.
TEST_F(NodeTriggersTest, WhatDoesNothing) {
    auto chain = Chain(3);
    Ragdoll free = Spawn({10, 0}, 9, "Free");
    harness.Step(1);
    auto* disconnector = Disconnector();
    disconnector->OnTriggerEnter(BodyCollider(free));
    auto* unmapped = engine::SceneObject::Create("Unmapped")->AddComponent<engine::CircleCollider>();
    disconnector->OnTriggerEnter(unmapped);
    auto* repulsion = Repulsion({5, 0});
    const engine::Collision contact;
    repulsion->OnCollision(MVCollisionType::Negative, contact, free.go);
    repulsion->OnCollision(MVCollisionType::Positive, contact, chain[2].go);
    repulsion->set_canDisconnect(false);
    repulsion->OnCollision(MVCollisionType::Negative, contact, chain[2].go);
    // Checked before the step, while a request from the repulsion calls would still be waiting.
    // One from the disconnector calls would already have been solved by the frame inside
    // Repulsion, and the last check on solvedCuts would show it.
    EXPECT_TRUE(MVConnectionSolver::requests().empty());
    harness.Step(1);
    EXPECT_TRUE(solvedCuts.empty());
}

TEST_F(NodeTriggersTest, ANegativeContactRemovesThenPushesAFrameLater) {
    auto chain = Chain(2);
    const Ragdoll& hit = chain[1];
    // Placed straight above the chain, so the push should point almost exactly down.
    auto* repulsion = Repulsion({0, 10});
    const engine::Collision contact;
    repulsion->OnCollision(MVCollisionType::Negative, contact, hit.go);
    harness.Step(1);
    ASSERT_EQ(solvedCuts.size(), 1u);
    EXPECT_FALSE(ConnectionCollidersOn(hit));
    EXPECT_FALSE(IsGrey(hit)) << "the push and the grey wait a frame";
    // Clears what the joint and the cut left behind, so that after the next frame each body's
    // velocity comes from the push alone.
    for (auto* body : hit.object->GetComponentsInChildren<engine::Rigidbody>()) {
        body->set_velocity({0, 0});
        body->set_angularVelocity(0);
    }
    harness.Step(1);
    EXPECT_TRUE(IsGrey(hit));
    // Every body: an impulse of about 30 away from the repulsion object, and a spin of ±10.
    const engine::Vector3 away =
        (hit.mod->transform().position() - repulsion->transform().position()).normalized();
    for (auto* body : hit.object->GetComponentsInChildren<engine::Rigidbody>()) {
        SCOPED_TRACE(body->sceneObject()->name());
        // An impulse is mass times change of velocity; as the bodies started at rest, the product
        // gives the impulse back whatever each body weighs.
        const Vector2 impulse = body->velocity() * body->mass();
        EXPECT_NEAR(impulse.magnitude(), 30, 0.01f);
        EXPECT_NEAR(impulse.x / 30, away.x, 1e-3f);
        EXPECT_NEAR(impulse.y / 30, away.y, 1e-3f);
        // Angular velocity is in degrees a second, so dividing by 57.29578, the degrees in a
        // radian, gives radians before comparing with the impulse.
        const float spin = body->angularVelocity() * body->inertia() / 57.29578f;
        // The sign may differ from body to body, so only the size is checked.
        EXPECT_NEAR(std::abs(spin), 10, 0.05f);
    }
    // 121 frames are about 2.02 s, just over the time the grey lasts.
    harness.Step(121);
    EXPECT_FALSE(IsGrey(hit));
    EXPECT_TRUE(ConnectionCollidersOn(hit));
}

TEST_F(NodeTriggersTest, OneConnectorTakesOneWishAFrame) {
    Ragdoll y = Spawn({0, -3}, 2, "Y");
    Ragdoll z = Spawn({0, 3}, 3, "Z");
    // A held ragdoll carrying a connector.
    auto tpl = std::make_shared<engine::Template>(nlohmann::json::parse(R"({
      "name": "Held", "components": [{"type": "MVTriggerNodeConnector", "_mvGameObject": "Held/Ragdoll"}],
      "children": [{"template": "templates/nodegraph/Ragdoll", "name": "Ragdoll"}]})"));
    auto* connector = engine::Instantiate(tpl, {6, 0, 0}, 0)->GetComponent<MVTriggerNodeConnector>();
    harness.Step(1);
    auto* held =
        connector->transform().Find("Ragdoll")->sceneObject()->GetComponent<MVRigidbodyNodeRagdollModule>();
    ASSERT_NE(held, nullptr);
    // Set after the frame in which the held ragdoll was created, and before either contact makes a
    // request that involves it.
    SetOwnOrder(held, 5);
    connector->OnTriggerEnter(BodyCollider(y));
    connector->OnTriggerEnter(BodyCollider(z));
    // Both contacts come in the same frame; the first one, with Y, takes the connector's wish and
    // the one with Z leaves no request.
    ASSERT_EQ(MVConnectionSolver::requests().size(), 1u);
    EXPECT_TRUE(MVConnectionSolver::requests()[0]->Contains(y.mod));
    harness.Step(1);
    EXPECT_EQ(held->GetConnectionCount(), 1);
    EXPECT_EQ(y.mod->GetConnectionCount(), 1);
    EXPECT_EQ(z.mod->GetConnectionCount(), 0);
}

TEST_F(NodeTriggersTest, ATriggerEndingMidGreyGivesTheObjectBack) {
    auto chain = Chain(2);
    auto* disconnector = Disconnector();
    disconnector->OnTriggerEnter(BodyCollider(chain[1]));
    harness.Step(1);
    ASSERT_TRUE(IsGrey(chain[1]));
    // Destroy takes effect later than the call, so the step below is what ends the trigger, long
    // before the 2 s are up.
    engine::Destroy(disconnector->sceneObject());
    harness.Step(1);
    EXPECT_FALSE(IsGrey(chain[1]));
    EXPECT_TRUE(ConnectionCollidersOn(chain[1]));

    auto* repulsion = Repulsion({0, 10});
    const engine::Collision contact;
    // The disconnector cut this pair, and a repulsion object ignores an object without
    // connections, so the link has to be made again first.
    MVConnectionSolver::Connect(chain[0].Socket("HandL"), chain[0].mod, chain[1].Socket("FootL"),
                                chain[1].mod);
    harness.Step(1);
    repulsion->OnCollision(MVCollisionType::Negative, contact, chain[1].go);
    // The first frame solves the cut and the second brings the push and the grey; the third makes
    // sure the grey is under way when the object is destroyed.
    harness.Step(3);
    ASSERT_TRUE(IsGrey(chain[1]));
    engine::Destroy(repulsion->sceneObject());
    harness.Step(1);
    EXPECT_FALSE(IsGrey(chain[1]));
    EXPECT_TRUE(ConnectionCollidersOn(chain[1]));
}

}  // namespace
}  // namespace morvella::nodegraph_test
