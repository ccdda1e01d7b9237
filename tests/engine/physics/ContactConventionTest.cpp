// The contact convention of Physics.h, case by case: the receiver's normal points from the
// other collider into its own, and its relative velocity is the other's velocity minus its
// own, both as they were at the impact.

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/scene/Objects.h"

namespace engine::physics_test {
namespace {

using ContactConventionTest = PhysicsTest;
using Lines = std::vector<std::string>;

enum class Shape { Box, MirroredBox, MirroredPolygon };

struct Row {
    const char* what;
    Kind otherKind;
    Vector2 otherVelocity;  // the other comes from the left (x = -3)
    Vector2 receiverVelocity;
    float otherY;  // a glancing touch: the other only just overlaps the receiver's height
    Shape shape;
    bool movingFrame;
};

TEST_F(ContactConventionTest, TheReceiversNormalPointsIntoItAndTheOtherMovesRelativeToIt) {
    const Row rows[] = {
        {"receiver still", Kind::Dynamic, {6, 0}, {0, 0}, 0, Shape::Box, false},
        {"receiver moving", Kind::Dynamic, {0, 0}, {-6, 0}, 0, Shape::Box, false},
        {"both moving", Kind::Dynamic, {4, 0}, {-2, 0}, 0, Shape::Box, false},
        {"kinematic mover", Kind::Kinematic, {6, 0}, {0, 0}, 0, Shape::Box, false},
        {"glancing touch", Kind::Dynamic, {6, 0}, {0, 0}, 0.9f, Shape::Box, false},
        {"mirrored box", Kind::Dynamic, {6, 0}, {0, 0}, 0, Shape::MirroredBox, false},
        {"mirrored polygon", Kind::Dynamic, {6, 0}, {0, 0}, 0, Shape::MirroredPolygon, false},
        {"moving frame", Kind::Dynamic, {6, -20}, {0, -20}, 0, Shape::Box, true},
    };
    Physics::set_gravity({0, 0});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PhysicsWorld::Get().set_movingFrame(row.movingFrame);
        SceneObject* receiver = nullptr;
        if (row.shape == Shape::MirroredPolygon) {
            receiver = Make<PolygonCollider>("receiver", {0, 0});
            // A right triangle whose upright side faces the other once mirrored.
            receiver->GetComponent<PolygonCollider>()->set_points(
                {{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}});
        } else {
            receiver = Make("receiver", {0, 0});
        }
        if (row.shape != Shape::Box) receiver->transform().set_localScale({-1, 1, 1});
        SceneObject* other = Make("other", {-3, row.otherY}, row.otherKind);
        auto* own = receiver->GetComponent<Rigidbody>();
        auto* theirs = other->GetComponent<Rigidbody>();
        own->set_velocity(row.receiverVelocity);
        theirs->set_velocity(row.otherVelocity);
        auto* receiverLog = receiver->AddComponent<ContactLog>();
        auto* otherLog = other->AddComponent<ContactLog>();
        harness.StepUntil([&] { return !receiverLog->collisions.empty(); }, 120);
        ASSERT_EQ(receiverLog->Changes(), (Lines{"enter other"}));
        const Collision& seen = receiverLog->collisions[0];
        ASSERT_GE(seen.contactCount(), 1);
        const Vector2 expected = row.otherVelocity - row.receiverVelocity;
        EXPECT_NEAR(seen.GetContact(0).normal.x, 1, 1e-3f) << "from the other (left) into the receiver";
        EXPECT_NEAR(seen.GetContact(0).normal.y, 0, 1e-3f);
        EXPECT_NEAR(seen.relativeVelocity().x, expected.x, 0.05f);
        EXPECT_NEAR(seen.relativeVelocity().y, expected.y, 0.05f);
        EXPECT_NEAR(seen.GetContact(0).relativeVelocity.x, expected.x, 0.05f);
        // The other side sees it all the other way round.
        ASSERT_EQ(otherLog->collisions.size(), 1u);
        EXPECT_NEAR(otherLog->collisions[0].GetContact(0).normal.x, -1, 1e-3f);
        EXPECT_NEAR(otherLog->collisions[0].relativeVelocity().x, -expected.x, 0.05f);
        DestroyImmediate(receiver);
        DestroyImmediate(other);
        harness.Step(1);
    }
    PhysicsWorld::Get().set_movingFrame(false);
}

}  // namespace
}  // namespace engine::physics_test
