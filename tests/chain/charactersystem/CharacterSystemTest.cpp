// The character-system prototype: joins hand each new master's body to the follower's head,
// and the follower places targets behind the head and pulls the bodies towards them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chain/charactersystem/ConnectableCharacter.h"
#include "chain/charactersystem/Rb2dController.h"
#include "chain/prototype/PlayerManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::CharacterSystem {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using Mode = Rb2dController::TargetPositionType;

template <class T>
void Set(T& target, const nlohmann::json& fields) {
    engine::ReadContext context("test");
    engine::ReadFields(fields, target, context);
}

// Compares x and y within 1e-4 and ignores z, since the follower keeps Vector3 positions while the
// tests state theirs in the plane.
void ExpectNear(Vector3 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// With gravity and adjusting off, a direct Follow() call changes a body's velocity by the pull
// alone, and the bodies still stand where the test put them.
class FollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Physics::set_gravity({0, 0});
        follower = SceneObject::Create("Follower")->AddComponent<Rb2dController>();
        Set(*follower, {{"adjusting", false}});  // stepped by hand
    }
    /// A free body of mass 1 without drag.
    engine::Rigidbody* Body(Vector2 at, Vector2 velocity = {}) {
        SceneObject* o = SceneObject::Create("Body");
        o->transform().set_position({at.x, at.y, 0});
        auto* body = o->AddComponent<engine::Rigidbody>();
        // Auto mass goes off first so that the mass set next is kept. With mass 1 an impulse reads
        // directly as a change of velocity: 3 along x adds 3 to the speed.
        body->set_useAutoMass(false);
        body->set_mass(1);
        body->set_linearDrag(0);
        body->set_velocity(velocity);
        return body;
    }
    /// A chain head first along `at`, with `velocities` (missing ones at rest).
    std::vector<engine::Rigidbody*> Chain(const std::vector<Vector2>& at,
                                          const std::vector<Vector2>& velocities = {}) {
        std::vector<engine::Rigidbody*> bodies;
        for (size_t i = 0; i < at.size(); ++i) {
            // Bodies are appended in order, so node i is the one at at[i] and index 0 is the head.
            // A velocities list shorter than `at` is filled up with zeros.
            bodies.push_back(Body(at[i], i < velocities.size() ? velocities[i] : Vector2{}));
            follower->AddRigidbody2D(bodies.back());
        }
        return bodies;
    }

    testing::Harness harness;
    // Tests with several rows point this at a new follower per row, so that each row starts with
    // an empty node list.
    Rb2dController* follower = nullptr;
};

// A link is 2 long. Mode A puts the target one link from the body in front, on the line between
// the two: (3, -4) is 5 from the head, so its target is 2 * (0.6, -0.8) = (1.2, -1.6). The next
// node measures from where that body stands, not from its target, which gives (3, -6).
TEST_F(FollowerTest, TargetsByMode) {
    struct Case {
        const char* name;
        Mode mode;
        // Steers modes B and C. The A rows set it upward while their targets lie below the head,
        // so it has no say there.
        Vector2 directionOfSecond;
        std::vector<Vector2> at;
        std::vector<Vector2> targets;  // of the nodes behind the head
        std::vector<bool> far;
    };
    const float r10 = std::sqrt(10.0f);
    // Mode B puts the second node at head + 2 * directionOfSecond, and the third one link beyond
    // the second body, along the line from head to second, here (1, -3) / sqrt 10. Mode C ignores
    // where the followers stand and lays them out 2 apart along directionOfSecond.
    const std::vector<Case> cases = {
        {"A, 4 apart: the midpoint", Mode::A, {0, 1}, {{0, 0}, {0, -4}}, {{0, -2}}, {true}},
        {"A, 1.5 apart: a link from the head", Mode::A, {0, 1}, {{0, 0}, {0, -1.5f}}, {{0, -2}}, {false}},
        {"A, slanted", Mode::A, {0, 1}, {{0, 0}, {3, -4}, {3, -10}}, {{1.2f, -1.6f}, {3, -6}}, {true, true}},
        {"B: second along the direction, then straight on",
         Mode::B,
         {0, -1},
         {{0, 0}, {1, -3}, {1, -6}},
         {{0, -2}, {1 + 2 / r10, -3 - 6 / r10}},
         {true, true}},
        {"C, three nodes: 2 and 4 from the head",
         Mode::C,
         {1, 0},
         {{0, 0}, {0, -3}, {5, 5}},
         {{2, 0}, {4, 0}},
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        follower = SceneObject::Create("Follower")->AddComponent<Rb2dController>();
        Set(*follower, {{"adjusting", false},
                        {"positionAdjustmentIs", static_cast<int>(c.mode)},
                        {"directionOfSecond", {c.directionOfSecond.x, c.directionOfSecond.y}}});
        Chain(c.at);
        follower->Follow();
        const auto& nodes = follower->nodes();
        ASSERT_EQ(nodes.size(), c.at.size());
        for (size_t i = 1; i < nodes.size(); ++i) {
            ExpectNear(nodes[i].targetPosition, c.targets[i - 1], "target " + std::to_string(i));
            EXPECT_EQ(nodes[i].enable, c.far[i - 1]) << i;
            const Vector2 d = c.at[i - 1] - c.at[i];
            ExpectNear(nodes[i].directionToPrev, d.normalized(), "direction " + std::to_string(i));
        }
    }
}

TEST_F(FollowerTest, OnlyBodiesFartherThanALinkArePulled) {
    for (float apart : {4.0f, 1.5f}) {
        SCOPED_TRACE(apart);
        follower = SceneObject::Create("Follower")->AddComponent<Rb2dController>();
        const auto bodies = Chain({{0, 0}, {0, -apart}});
        follower->Follow();
        // At 4 apart the target (0, -2) lies above the body; at 1.5 apart the body is within the
        // link of 2. The weights keep their defaults, so only the sign is compared.
        EXPECT_EQ(bodies[1]->velocity().y > 0, apart > 2) << "pulled up towards its target";
        EXPECT_EQ(bodies[0]->velocity(), (Vector2{})) << "the head is never pulled";
    }
}

TEST_F(FollowerTest, EachPullIsAMagentaArrowWhileTheOverlayIsOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        engine::DebugLines::set_enabled(on);
        follower = SceneObject::Create("Follower")->AddComponent<Rb2dController>();
        Set(*follower, {{"adjusting", false}, {"useHeadVelAdjustment", false}, {"useDiffScale", false}});
        const auto bodies = Chain({{0, 0}, {-6, 0}});
        follower->Follow();
        const auto& lines = engine::DebugLines::lines();
        if (!on) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // The plain pull (4, 0) from where the body stood, head strokes 0.3 of it long.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].color, (engine::Color{1, 0, 1, 1}));
        ExpectNear(lines[0].from, {-6, 0}, "shaft from the body");
        ExpectNear(lines[0].to, {-2, 0}, "to the body plus the pull");
        // The pull is 4 long, so a stroke is 0.3 * 4 = 1.2. The backward direction (-1, 0) turned
        // by +45 degrees is (-0.707, -0.707), and the stroke ends near (-2.85, -0.85).
        ExpectNear(lines[1].to, {-2 - 1.2f * std::sqrt(0.5f), -1.2f * std::sqrt(0.5f)},
                   "head turned +45 degrees");
    }
    engine::DebugLines::set_enabled(false);
}

TEST_F(FollowerTest, PullsWeighVelocityDistanceAndUpwardness) {
    // Sqrt 40 gives a round result, because the pull is diff * a * g * m: sqrt 40 * 0.5 * 0.5 *
    // sqrt 40 = 10. The added 2 is the link between the head and the target.
    const float up = 2 + std::sqrt(40.0f);  // diff (0, sqrt 40): a = g = 0.5, m = sqrt 40, pull (0, 10)
    struct Case {
        const char* name;
        nlohmann::json fields;
        Vector2 second, headVelocity, velocity;
        Vector2 after;
    };
    // The pull starts from the offset to the target minus the body's velocity. In the third row
    // that is (4, 0) - (0, -5) = (4, 5); the weights 0.25 * 0.5 * 4 make (2, 2.5), halving makes
    // (1, 1.25), and the old velocity brings it to (1, -3.75). In the last row (6, 0) at full
    // weight turns -2 into 4.
    const std::vector<Case> cases = {
        {"(0, 10) straight up is halved", {}, {0, -up}, {}, {}, {0, 5}},
        {"without the up adjustment it stays", {{"upForceAdjustment", false}}, {0, -up}, {}, {}, {0, 10}},
        // Moving down with the head (a 0.25) across its target (g 0.5), 4 from it: (4, 5) * 0.5,
        // mostly upward, so halved.
        {"with the head, across the target", {}, {-6, 0}, {0, -5}, {0, -5}, {1, -3.75f}},
        {"plain pull without weights",
         {{"useHeadVelAdjustment", false}, {"useDiffScale", false}},
         {-6, 0},
         {},
         {},
         {4, 0}},
        {"against the head and its target: full weight",
         {{"useDiffScale", false}},
         {-6, 0},
         {2, 0},
         {-2, 0},
         {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        follower = SceneObject::Create("Follower")->AddComponent<Rb2dController>();
        // A copy, because the table is const. A row with {} holds a null JSON value, which the
        // next assignment turns into an object.
        nlohmann::json fields = c.fields;
        fields["adjusting"] = false;
        Set(*follower, fields);
        const auto bodies = Chain({{0, 0}, c.second}, {c.headVelocity, c.velocity});
        follower->Follow();
        EXPECT_NEAR(bodies[1]->velocity().x, c.after.x, 1e-3f);
        EXPECT_NEAR(bodies[1]->velocity().y, c.after.y, 1e-3f);
    }
}

TEST_F(FollowerTest, OneNodeHasNoTargetsButTakesDrags) {
    const auto bodies = Chain({{0, 0}});
    follower->Follow();
    EXPECT_EQ(bodies[0]->velocity(), (Vector2{}));
    follower->OnDragging({3, 0});
    EXPECT_NEAR(bodies[0]->velocity().x, 3, 1e-4f) << "an impulse on mass 1";
}

TEST_F(FollowerTest, DragsGoToTheHeadOrToEveryBody) {
    follower->OnDragging({1, 0});  // an empty list: nothing to push
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        follower = SceneObject::Create("Follower")->AddComponent<Rb2dController>();
        Set(*follower, {{"adjusting", false}, {"first", first}});
        const auto bodies = Chain({{0, 0}, {0, -2}, {0, -4}});
        follower->AddForceEachNodes({2, 0}, engine::ForceMode::Impulse);
        for (size_t i = 0; i < bodies.size(); ++i)
            EXPECT_NEAR(bodies[i]->velocity().x, i == 0 || !first ? 2 : 0, 1e-4f) << i;
    }
}

// Node 2 has lost the body in front of it, so it keeps the target it got when it was added, its
// own place (0, -8), and is not pulled. Node 3 still has a live body in front, 4 away, and gets
// the usual target one link behind it.
TEST_F(FollowerTest, AGoneBodyIsSkippedAndACoincidentOneKeepsItsTarget) {
    auto bodies = Chain({{0, 0}, {0, -4}, {0, -8}, {0, -12}});
    engine::DestroyImmediate(bodies[1]->sceneObject());
    follower->Follow();
    const auto& nodes = follower->nodes();
    ASSERT_EQ(nodes.size(), 4u) << "the node stays listed";
    ExpectNear(nodes[2].targetPosition, {0, -8}, "behind the gone one: its first target");
    EXPECT_EQ(bodies[2]->velocity(), (Vector2{}));
    ExpectNear(nodes[3].targetPosition, {0, -10}, "further back: as usual");
    EXPECT_GT(bodies[3]->velocity().y, 0);

    for (bool whenFar : {true, false}) {
        SCOPED_TRACE(whenFar);
        follower = SceneObject::Create("Follower")->AddComponent<Rb2dController>();
        Set(*follower, {{"adjusting", false}, {"useWhenFar", whenFar}});
        // Two bodies on one spot have no direction between them, and dividing by their distance of
        // zero would give NaN. The finite velocity is checked with useWhenFar both on and off.
        const auto same = Chain({{1, 1}, {1, 1}}, {{0, -3}, {0, -3}});
        follower->Follow();
        const auto& node = follower->nodes()[1];
        ExpectNear(node.targetPosition, {1, 1}, "its first target");
        ExpectNear(node.directionToPrev, {0, 0}, "no direction");
        EXPECT_FALSE(node.enable);
        EXPECT_TRUE(std::isfinite(same[1]->velocity().x) && std::isfinite(same[1]->velocity().y));
    }
}

TEST_F(FollowerTest, RunsEachPhysicsStepOnlyWhileAdjusting) {
    const auto bodies = Chain({{0, 0}, {0, -4}});
    // Gravity is off, so nothing but the follower could move the second body, and its velocity
    // must stay exactly zero.
    harness.Step(5);
    EXPECT_EQ(bodies[1]->velocity(), (Vector2{})) << "adjusting off";
    Set(*follower, {{"adjusting", true}});
    harness.Step(5);
    EXPECT_GT(bodies[1]->velocity().y, 0);
}

// A character as the prototype's scenes hold it: one point trigger tagged "Point"; the
// character binds its own join handler.
const char* kCharacter = R"({
  "name": "C",
  "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "_size": [1, 1]},
                 {"type": "CharacterSystem.ConnectableCharacter", "connectionPoints": ["C/Point"],
                  "rb2ds": ["C", "C/Limb"]}],
  "children": [{"name": "Point", "tag": "Point", "position": [0, -0.6],
                "components": [{"type": "CircleCollider", "_radius": 0.2, "_isTrigger": true},
                               {"type": "CharacterSystem.ConnectionPoint", "filter": "Point", "rb2d": "C",
                                "owner": "C"}]},
               {"name": "Limb", "position": [0.6, 0], "components": [{"type": "Rigidbody"}]}]})";

// The follower and the manager are in the scene before a character is spawned, because a join
// changes both: the node list and the player object.
class CharacterSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Physics::set_gravity({0, 0});
        follower = SceneObject::Create("Follower")->AddComponent<Rb2dController>();
        Set(*follower, {{"adjusting", false}});
        manager = SceneObject::Create("Manager")->AddComponent<prototype::PlayerManager>();
    }
    // The master flag is set before the caller runs its first step, by the end of which a master
    // has handed its body to the follower.
    ConnectableCharacter* Character(Vector2 at, bool master = false) {
        auto tpl = std::make_shared<engine::Template>(nlohmann::json::parse(kCharacter));
        auto* c = engine::Instantiate(tpl, {at.x, at.y, 0}, 0)->GetComponent<ConnectableCharacter>();
        c->set_isMaster(master);
        return c;
    }
    static ConnectionPoint* Point(ConnectableCharacter* c) { return c->connectionPoints()[0].get(); }
    static engine::Collider* PointCollider(ConnectableCharacter* c) {
        return Point(c)->sceneObject()->GetComponent<engine::Collider>();
    }

    testing::Harness harness;
    Rb2dController* follower = nullptr;
    prototype::PlayerManager* manager = nullptr;
};

TEST_F(CharacterSystemTest, EachJoinPutsTheNewMasterAtTheFollowersHead) {
    ConnectableCharacter* first = Character({0, 0}, true);
    ConnectableCharacter* second = Character({0, -1.2f});
    ConnectableCharacter* third = Character({0, -2.4f});
    harness.Step(1);
    ASSERT_EQ(follower->nodes().size(), 1u) << "only the master hands itself in";
    EXPECT_EQ(follower->Head()->rb2d.get(), first->rb2d());

    // The trigger callback is called by hand, so a join happens at a known line and does not wait
    // for a detected overlap. The point that receives the call must belong to the master; here it
    // is the second character's, so the list keeps its one node.
    Point(second)->OnTriggerEnter(PointCollider(first));
    EXPECT_EQ(follower->nodes().size(), 1u) << "a non-master's point joins nothing";

    Point(first)->OnTriggerEnter(PointCollider(second));
    EXPECT_TRUE(first->isConnected());
    EXPECT_FALSE(first->isMaster());
    EXPECT_TRUE(second->isMaster());
    EXPECT_EQ(manager->playerObject(), second->sceneObject());
    ASSERT_EQ(follower->nodes().size(), 2u);
    EXPECT_EQ(follower->nodes()[0].rb2d.get(), second->rb2d());
    EXPECT_EQ(follower->nodes()[1].rb2d.get(), first->rb2d());
    EXPECT_EQ(first->sceneObject()->GetComponents<engine::HingeJoint>().size(), 1u);

    // The points of both are spent; the third joins at the new master's own point.
    Point(second)->sceneObject()->SetActive(true);
    Point(second)->OnTriggerEnter(PointCollider(third));
    ASSERT_EQ(follower->nodes().size(), 3u);
    EXPECT_EQ(follower->Head()->rb2d.get(), third->rb2d());
    EXPECT_TRUE(third->isMaster());
}

TEST_F(CharacterSystemTest, BodyWideSettingsReachEveryBody) {
    ConnectableCharacter* c = Character({0, 0});
    c->SetGravityScale(0.25f);
    c->SetMass(3);
    // The checks inside the lambda would pass unseen if no body were visited; the count proves
    // that both C and C/Limb were reached.
    int bodies = 0;
    c->IterateRb2ds([&](engine::Rigidbody& b) {
        ++bodies;
        EXPECT_FLOAT_EQ(b.gravityScale(), 0.25f);
        EXPECT_FLOAT_EQ(b.mass(), 3);
    });
    EXPECT_EQ(bodies, 2);
}

}  // namespace
}  // namespace morvella::CharacterSystem
