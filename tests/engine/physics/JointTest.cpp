// Joints: where the anchors put the bodies, break limits and the break call, motors and
// limits, run-time changes, and joints read from templates.

#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"

namespace engine::physics_test {
namespace {

using JointTest = PhysicsTest;

// Takes a point in the object's own space through its position, rotation and scale, so anchors
// given on two bodies can be compared in one space.
Vector2 WorldPoint(SceneObject* o, Vector2 local) {
    return o->transform().TransformPoint(local);
}

// The arm starts with its anchor point away from the base's and gravity is off, so the joint alone
// closes the gap. In the plain row the arm's point starts at (4 - 0.5, 1) = (3.5, 1) and has to
// reach (1, 0).
TEST_F(JointTest, HingeAnchorsBringTheTwoPointsTogether) {
    struct Row {
        const char* name;
        Vector3 baseScale;
        float armRotation;
    };
    const Row rows[] = {
        {"plain", {1, 1, 1}, 0}, {"base mirrored", {-1, 1, 1}, 0}, {"arm turned", {1, 1, 1}, 90}};
    Physics::set_gravity({0, 0});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject* base = Make("base", {0, 0}, Kind::Static);
        base->transform().set_localScale(row.baseScale);
        SceneObject* arm = Make("arm", {4, 1});
        arm->transform().set_rotation(row.armRotation);
        auto* hinge = base->AddComponent<HingeJoint>();
        // Must be off here: the automatic anchor is worked out from where the bodies are, which
        // would leave no gap to close.
        hinge->set_autoConfigureConnectedAnchor(false);
        hinge->set_anchor({1, 0});
        hinge->set_connectedAnchor({-0.5f, 0});
        hinge->set_connectedBody(arm->GetComponent<Rigidbody>());
        harness.Step(120);
        Vector2 a = WorldPoint(base, {1, 0});
        Vector2 b = WorldPoint(arm, {-0.5f, 0});
        // The base is static, so its anchor is checked tightly: x is 1 in the plain row and -1
        // when mirrored. The arm gets 0.01 because the solver only brings it close.
        EXPECT_NEAR(a.x, row.baseScale.x, 1e-4f) << "the base's anchor follows its scale";
        EXPECT_NEAR(b.x, a.x, 0.01f);
        EXPECT_NEAR(b.y, a.y, 0.01f);
        // Both go before the next row, whose objects start at the same places.
        DestroyImmediate(base);
        DestroyImmediate(arm);
    }
}

TEST_F(JointTest, AutomaticConnectedAnchorKeepsTheBodiesWhereTheyAre) {
    Physics::set_gravity({0, 0});
    SceneObject* base = Make("base", {0, 0}, Kind::Static);
    SceneObject* arm = Make("arm", {3, 2});
    auto* hinge = base->AddComponent<HingeJoint>();
    hinge->set_anchor({1, 0});
    hinge->set_connectedBody(arm->GetComponent<Rigidbody>());
    // The hinge sits at world (1, 0) and the unturned arm at (3, 2), so in the arm's space the
    // same point is (1 - 3, 0 - 2) = (-2, -2).
    EXPECT_NEAR(hinge->connectedAnchor().x, -2, 1e-5f);
    EXPECT_NEAR(hinge->connectedAnchor().y, -2, 1e-5f);
    // With no gravity, a wrongly derived anchor would show up as the arm being pulled away from
    // (3, 2).
    harness.Step(30);
    EXPECT_NEAR(arm->transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(arm->transform().position().y, 2, 1e-4f);
}

// Writes each break call it hears.
class BreakLog : public Component, public JointBreakListener {
public:
    // A broken joint is destroyed at the end of its frame, so these pointers may be stale after a
    // step; the test reads only their number.
    std::vector<Joint*> broken;
    void OnJointBreak(Joint& joint) override { broken.push_back(&joint); }
};

TEST_F(JointTest, BreakLimitsBreakOnlyWhenExceededWithOneBreakCall) {
    // A 1 kg box held at its centre by a hinge to the world needs 9.81 N; held 1 m to its left
    // by a fixed joint it needs 9.81 N and 9.81 N·m.
    struct Row {
        const char* name;
        bool fixed;
        float breakForce, breakTorque;
        bool breaks;
    };
    // Each limit lies about 3% to one side of the 9.81 load, and the other limit is unbreakable,
    // so a break can come only from the one under test.
    const Row rows[] = {
        {"force below the load", false, 9.5f, kUnbreakable, true},
        {"force above the load", false, 10.1f, kUnbreakable, false},
        {"torque below the load", true, kUnbreakable, 9.5f, true},
        {"torque above the load", true, kUnbreakable, 10.1f, false},
        {"unbreakable", true, kUnbreakable, kUnbreakable, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject* box = Make("box", {0, 0});
        box->GetComponent<Rigidbody>()->set_angularDrag(0);
        auto* log = box->AddComponent<BreakLog>();
        // Both branches are cast because the conditional operator finds no common type for two
        // different joint pointers.
        Joint* joint = row.fixed ? static_cast<Joint*>(box->AddComponent<FixedJoint>())
                                 : static_cast<Joint*>(box->AddComponent<HingeJoint>());
        // Puts the fixed joint 1 m from the centre of mass, the lever that turns the weight into
        // torque. The hinge keeps its anchor at the centre and so carries force alone.
        if (row.fixed) joint->set_anchor({-1, 0});
        joint->set_breakForce(row.breakForce);
        joint->set_breakTorque(row.breakTorque);
        // Turns false once the joint is destroyed, which the raw pointer can't tell.
        Ref<Joint> handle(joint);
        harness.Step(1);
        // Reactions are read only in rows that hold; in the others the joint may already be gone
        // after this first step.
        if (!row.breaks) {
            EXPECT_NEAR(joint->reactionForce().magnitude(), 9.81f, 0.05f);
            if (row.fixed) {
                EXPECT_NEAR(std::fabs(joint->reactionTorque()), 9.81f, 0.05f);
            }
        }
        harness.Step(59);
        // An exact count, so a second call for the same break would fail as well.
        EXPECT_EQ(log->broken.size(), row.breaks ? 1u : 0u);
        EXPECT_EQ(static_cast<bool>(handle), !row.breaks)
            << "a broken joint is destroyed at the end of its frame";
        float y = box->transform().position().y;
        if (row.breaks) {
            EXPECT_LT(y, -1) << "it lets go";
        } else {
            EXPECT_NEAR(y, 0, 0.01f);
        }
        DestroyImmediate(box);
    }
}

TEST_F(JointTest, MotorDrivesTheHingeUpToItsLimit) {
    Physics::set_gravity({0, 0});
    SceneObject* wheel = Make<CircleCollider>("wheel", {0, 0});
    auto* hinge = wheel->AddComponent<HingeJoint>();
    hinge->set_useMotor(true);
    hinge->set_motorSpeed(90);
    harness.Step(10);
    // The joint's connected side is the world, so the wheel turns the other way.
    EXPECT_NEAR(hinge->jointSpeed(), 90, 0.5f);
    EXPECT_NEAR(wheel->GetComponent<Rigidbody>()->angularVelocity(), -90, 0.5f);
    // Ten steps of 1/60 s at 90 degrees a second have turned the hinge about 15 degrees, still
    // inside the new range. The 60 steps that follow would add another 90 without the limit.
    hinge->SetLimits(-30, 30);
    hinge->set_useLimits(true);
    harness.Step(60);
    EXPECT_NEAR(hinge->jointAngle(), 30, 1);
}

TEST_F(JointTest, ConnectedBodyAndEnabledFlagRemakeTheJoint) {
    Physics::set_gravity({0, 0});
    SceneObject* base = Make("base", {0, 0}, Kind::Static);
    SceneObject* first = Make("first", {2, 0});
    SceneObject* second = Make("second", {0, 2});
    auto* hinge = base->AddComponent<HingeJoint>();
    hinge->set_connectedBody(first->GetComponent<Rigidbody>());
    EXPECT_TRUE(hinge->IsActive());
    hinge->set_connectedBody(second->GetComponent<Rigidbody>());
    EXPECT_EQ(hinge->connectedBody(), second->GetComponent<Rigidbody>());
    EXPECT_TRUE(hinge->IsActive());

    hinge->set_enabled(false);
    EXPECT_FALSE(hinge->IsActive());
    // From y = 2 at speed 5, half a second takes the body to about 4.5, past the 4 checked below;
    // a joint still holding would keep it near 2.
    second->GetComponent<Rigidbody>()->set_velocity({0, 5});
    harness.Step(30);
    EXPECT_GT(second->transform().position().y, 4) << "a disabled joint holds nothing";
    hinge->set_enabled(true);
    EXPECT_TRUE(hinge->IsActive());
    // Taken after the joint is back and before any step. The body is still moving up, so the joint
    // has to stop it here; anchors kept from before would drag it back towards 2.
    float y = second->transform().position().y;
    harness.Step(30);
    EXPECT_NEAR(second->transform().position().y, y, 0.05f) << "re-made where the bodies are now";

    // The connected body goes: the joint lets go and stays loose.
    DestroyImmediate(second);
    EXPECT_FALSE(hinge->IsActive());
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    harness.Step(2);
    // The connected body already reads as null, yet the joint stays loose until null is set
    // explicitly: losing a body and choosing the world are different states.
    hinge->set_connectedBody(nullptr);
    EXPECT_TRUE(hinge->IsActive()) << "tied to the world now";
}

TEST_F(JointTest, JointsComeFromTemplatesAndCloneWithTheirLimits) {
    auto source = Assets::Get<Template>("physics/Ragdoll");
    ASSERT_TRUE(source);
    SceneObject* ragdoll = Instantiate(source, {0, 10, 0}, 0);
    ASSERT_TRUE(ragdoll);
    SceneObject* arm = ragdoll->transform().Find("Arm")->sceneObject();
    auto* hinge = arm->GetComponent<HingeJoint>();
    ASSERT_TRUE(hinge && hinge->IsActive());
    EXPECT_EQ(hinge->connectedBody(), ragdoll->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(hinge->breakForce(), 500);
    EXPECT_EQ(hinge->breakTorque(), kUnbreakable);
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_EQ(arm->GetComponent<Rigidbody>()->bodyType(), RigidbodyType::Dynamic);
    EXPECT_FLOAT_EQ(arm->GetComponent<Rigidbody>()->mass(), 0.5f);

    // Clones the live ragdoll, not the template, so the values have to survive a copy from running
    // components too.
    SceneObject* copy = Instantiate(ragdoll, {5, 10, 0}, 0);
    auto* copiedHinge = copy->transform().Find("Arm")->sceneObject()->GetComponent<HingeJoint>();
    // A reference copied as it stands would tie this arm to the first ragdoll's body.
    EXPECT_EQ(copiedHinge->connectedBody(), copy->GetComponent<Rigidbody>())
        << "references stay inside the clone";
    EXPECT_EQ(copiedHinge->breakTorque(), kUnbreakable);
    EXPECT_FLOAT_EQ(copiedHinge->breakForce(), 500);
    harness.Step(30);
    // Both fall together, arm still on its shoulder.
    Vector2 shoulder = WorldPoint(copy, {0.5f, 0});
    // The copy's (0.5, 0) and the arm's (-0.5, 0) are the two ends that the hinge keeps together,
    // so their distance shows whether it held during the fall.
    Vector2 armEnd = WorldPoint(copy->transform().Find("Arm")->sceneObject(), {-0.5f, 0});
    EXPECT_LT(copy->transform().position().y, 9.5f);
    EXPECT_NEAR((shoulder - armEnd).magnitude(), 0, 0.02f);
}

}  // namespace
}  // namespace engine::physics_test
