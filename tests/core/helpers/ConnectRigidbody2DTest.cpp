/*
 * Checks that joining two bodies yields a hinge on the first one that uses the same local point on
 * both. The joint's settings are read first, then the physics runs to show that the two anchor
 * points really meet. The null case must return null and leave a message in the log.
 */
#include <gtest/gtest.h>

#include "core/helpers/MVUtility.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::SceneObject;

// The position is set before the body and its collider are added, so both start out in place.
engine::Rigidbody* Body(const char* name, engine::Vector2 position) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().set_position(position);
    auto* body = o->AddComponent<engine::Rigidbody>();
    o->AddComponent<engine::BoxCollider>();
    return body;
}

TEST(ConnectRigidbody2DTest, HingeSharesTheSameLocalNumbersOnBothBodies) {
    testing::Harness harness;
    // Without gravity the hinge is what moves the bodies.
    engine::Physics::set_gravity({0, 0});
    engine::Rigidbody* from = Body("from", {0, 0});
    engine::Rigidbody* to = Body("to", {3, 0});
    engine::HingeJoint* joint = MVUtility::ConnectRigidbody2D(from, {0.5f, 0}, to);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->sceneObject(), from->sceneObject());
    EXPECT_EQ(joint->connectedBody(), to);
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    EXPECT_EQ(joint->anchor(), (engine::Vector2{0.5f, 0}));
    EXPECT_EQ(joint->connectedAnchor(), (engine::Vector2{0.5f, 0}));
    EXPECT_EQ(joint->breakForce(), engine::kUnbreakable);
    EXPECT_FALSE(joint->useLimits());
    EXPECT_FALSE(joint->useMotor());
    EXPECT_TRUE(joint->IsActive());

    // The anchors start 3 units apart, at x 0.5 and x 3.5, and two seconds of steps must close
    // that gap to within 0.01.
    harness.Step(120);
    const engine::Vector3 a = from->transform().TransformPoint({0.5f, 0, 0});
    const engine::Vector3 b = to->transform().TransformPoint({0.5f, 0, 0});
    EXPECT_NEAR(a.x, b.x, 0.01f) << "the hinge pulled the two points together";
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

TEST(ConnectRigidbody2DTest, WithoutABodyToJoinFromNothingIsMade) {
    testing::Harness harness;
    EXPECT_EQ(MVUtility::ConnectRigidbody2D(nullptr, {0, 0}, nullptr), nullptr);
    EXPECT_TRUE(harness.log().Contains("ConnectRigidbody2D without a body"));
}

}  // namespace
}  // namespace morvella
