// Bodies: gravity, forces and impulses, kinematic moves, type switches, teleports, mass.

#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/scene/Objects.h"

namespace engine::physics_test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FallingHeightFollowsTheStepUnderEachGravityScale) {
    struct Row {
        float gravityScale;
        int steps;
    };
    // With a step of 1/60 s, the first row drops 9.81 / 3600 * 465 = 1.267 m in 30 steps, to about
    // 98.733, and ends at -4.905 m/s. The zero row must stay at 100 with no speed.
    for (Row row : {Row{1, 30}, Row{0, 30}, Row{2, 45}}) {
        SCOPED_TRACE(::testing::Message() << "gravity scale " << row.gravityScale);
        SceneObject* ball = Make<CircleCollider>("ball", {0, 100});
        auto* body = ball->GetComponent<Rigidbody>();
        body->set_gravityScale(row.gravityScale);
        harness.Step(row.steps);
        // Box2D integrates velocity first, then position: y = y0 + g dt² n(n+1)/2.
        float g = -9.81f * row.gravityScale;
        float n = static_cast<float>(row.steps);
        EXPECT_NEAR(ball->transform().position().y, 100 + g * kStep * kStep * n * (n + 1) / 2, 1e-3f);
        EXPECT_NEAR(body->velocity().y, g * kStep * n, 1e-3f);
        EXPECT_FLOAT_EQ(ball->transform().position().x, 0);
        // The next row makes its ball at the same point, so this one has to be gone first or the
        // two would overlap and push each other off the free-fall curve.
        DestroyImmediate(ball);
    }
}

TEST_F(BodyTest, ForcesActOverTheNextStepAndImpulsesAtOnce) {
    Physics::set_gravity({0, 0});
    struct Row {
        const char* name;
        ForceMode mode;
        bool torque;
        float expectNow, expectAfterStep;  // velocity x (m/s) or angular velocity (deg/s)
    };
    // Mass 2 on a 1 m box: inertia 2 (1 + 1) / 12 = 1/3 kg·m².
    const float inertia = 2.0f / 6.0f;
    // A force of 10 on mass 2 adds 5 * 1/60 = 0.083 m/s in one step, while the same number as an
    // impulse gives 5 m/s at once. A torque impulse of 3 on inertia 1/3 gives 9 rad/s, about 515.7
    // deg/s.
    const Row rows[] = {
        {"force", ForceMode::Force, false, 0, 10.0f / 2 * kStep},
        {"impulse", ForceMode::Impulse, false, 10.0f / 2, 10.0f / 2},
        {"torque", ForceMode::Force, true, 0, 3 / inertia * kStep * kRad2Deg},
        {"torque impulse", ForceMode::Impulse, true, 3 / inertia * kRad2Deg, 3 / inertia * kRad2Deg},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject* box = Make("box", {0, 0});
        auto* body = box->GetComponent<Rigidbody>();
        body->set_mass(2);
        // The expected spins leave drag out, and drag would also make the second step's reading
        // differ from the first's.
        body->set_angularDrag(0);
        // The torque rows divide by this inertia, so the test stops here if the body's own value
        // differs.
        ASSERT_NEAR(body->inertia(), inertia, 1e-4f);
        if (row.torque)
            body->AddTorque(3, row.mode);
        else
            body->AddForce({10, 0}, row.mode);
        // Read before any step runs, which is what separates an impulse, already in the velocity,
        // from a force still waiting.
        float now = row.torque ? body->angularVelocity() : body->velocity().x;
        harness.Step(1);
        float after = row.torque ? body->angularVelocity() : body->velocity().x;
        harness.Step(1);  // a force is used up by one step
        float later = row.torque ? body->angularVelocity() : body->velocity().x;
        EXPECT_NEAR(now, row.expectNow, 1e-3f);
        EXPECT_NEAR(after, row.expectAfterStep, 1e-3f);
        EXPECT_NEAR(later, after, 1e-4f);
        DestroyImmediate(box);
    }
}

TEST_F(BodyTest, ImpulseAtAPointAlsoSpinsTheBody) {
    Physics::set_gravity({0, 0});
    SceneObject* box = Make("box", {0, 0});
    auto* body = box->GetComponent<Rigidbody>();
    body->set_mass(1);
    // J = (0, 1) at r = (1, 0): Δv = J / m, Δω = (r × J) / I with I = 1/6.
    body->AddForceAtPosition({0, 1}, {1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->velocity().y, 1, 1e-5f);
    // With no step in between, the impulse must show at once: r × J = 1 * 1 - 0 * 0 = 1, divided
    // by 1/6 gives 6 rad/s, about 343.8 deg/s.
    EXPECT_NEAR(body->angularVelocity(), 6 * kRad2Deg, 1e-3f);
}

TEST_F(BodyTest, KinematicMovesArriveInOneStepPushOthersAndKeepNoVelocity) {
    SceneObject* mover = Make("mover", {0, 0}, Kind::Kinematic);
    auto* body = mover->GetComponent<Rigidbody>();
    body->MovePosition({1, 2});
    body->MoveRotation(90);
    EXPECT_FLOAT_EQ(body->position().x, 0) << "the move waits for the physics step";
    harness.Step(1);
    EXPECT_NEAR(body->position().x, 1, 1e-4f);
    EXPECT_NEAR(body->position().y, 2, 1e-4f);
    EXPECT_NEAR(body->rotation(), 90, 1e-3f);
    EXPECT_NEAR(mover->transform().position().y, 2, 1e-4f);
    EXPECT_NEAR(mover->transform().rotation(), 90, 1e-3f);
    // Covering 1 m in a 1/60 s step amounts to 60 m/s across; none of it may remain, or the body
    // would run on past its target.
    EXPECT_EQ(body->velocity(), Vector2(0, 0));
    EXPECT_EQ(body->angularVelocity(), 0);
    // Gravity is still on here, so these steps would reveal both a fall and a drift left over from
    // the move.
    harness.Step(5);
    EXPECT_NEAR(body->position().y, 2, 1e-4f) << "a kinematic body ignores gravity";

    // Sweeping through a free box pushes it.
    Physics::set_gravity({0, 0});
    // The mover's right side is at 1.5 and this box's left side at 2.5, so at 0.1 m a step they
    // meet after about ten steps. The mover ends at x = 4, where the box can no longer be at 3.
    // Without gravity the box stays in its path until then.
    SceneObject* box = Make("box", {3, 2});
    for (int i = 1; i <= 30; ++i) {
        body->MovePosition({1 + i * 0.1f, 2});
        harness.Step(1);
    }
    EXPECT_GT(box->GetComponent<Rigidbody>()->velocity().x, 0.5f);
    EXPECT_GT(box->transform().position().x, 3.5f);
}

TEST_F(BodyTest, MovesOfADynamicBodyLandExactlyUnderGravityAndForces) {
    struct Row {
        const char* name;
        Vector2 force;
    };
    for (Row row : {Row{"gravity only", {0, 0}}, Row{"gravity and a push", {50, 20}}}) {
        SCOPED_TRACE(row.name);
        SceneObject* box = Make("box", {0, 0});
        auto* body = box->GetComponent<Rigidbody>();
        for (int i = 1; i <= 60; ++i) {
            // A force lasts for one step, so the push is given again before every move.
            body->AddForce(row.force);
            body->MovePosition(body->position() + Vector2(0, -4) * kStep);
            harness.Step(1);
            // Each target starts from the position actually reached, so a small miss would add up
            // over the steps. Checking inside the loop names the first step that strays; after 60
            // steps y is -4.
            ASSERT_NEAR(body->position().y, -4 * kStep * i, 1e-4f) << "step " << i;
        }
        // The sideways part of the push must not show either: the move decides both axes.
        EXPECT_NEAR(body->position().x, 0, 1e-4f);
        EXPECT_NEAR(box->transform().position().y, -4, 1e-3f);
        DestroyImmediate(box);
    }
}

TEST_F(BodyTest, BodyTypeSwitchesAtRunTime) {
    SceneObject* box = Make("box", {0, 10});
    auto* body = box->GetComponent<Rigidbody>();
    harness.Step(10);
    // Ten steps of fall leave this near 9.85. It is the baseline for the three type switches
    // below, so their order matters.
    float y = box->transform().position().y;
    EXPECT_LT(y, 10);

    body->set_bodyType(RigidbodyType::Static);
    EXPECT_EQ(body->velocity(), Vector2(0, 0));
    harness.Step(10);
    EXPECT_FLOAT_EQ(box->transform().position().y, y) << "static holds still";

    body->set_bodyType(RigidbodyType::Kinematic);
    body->set_velocity({1, 0});
    harness.Step(60);
    EXPECT_NEAR(box->transform().position().x, 1, 1e-3f) << "kinematic keeps its velocity";
    EXPECT_NEAR(box->transform().position().y, y, 1e-4f) << "and ignores gravity";

    body->set_bodyType(RigidbodyType::Dynamic);
    // Clears the sideways 1 m/s of the kinematic phase. From rest, ten steps fall 0.15 m, enough
    // to pass the 0.1 m limit below.
    body->set_velocity({0, 0});
    harness.Step(10);
    EXPECT_LT(box->transform().position().y, y - 0.1f);
}

TEST_F(BodyTest, MovingATransformTeleportsItsBodyAndChildBodiesFollowTheirOwn) {
    SceneObject* parent = Make("parent", {0, 0});
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    child->transform().set_localPosition({3, 0, 1});
    child->AddComponent<Rigidbody>();
    child->AddComponent<BoxCollider>();
    parent->transform().set_position({0, 50});  // game code moves it between steps
    harness.Step(20);
    auto* parentBody = parent->GetComponent<Rigidbody>();
    auto* childBody = child->GetComponent<Rigidbody>();
    // Twenty steps after the teleport this is about 49.428, so the fall starts from the new height
    // and not from 0.
    EXPECT_NEAR(parentBody->position().y, 50 + -9.81f * kStep * kStep * 20 * 21 / 2, 1e-3f);
    // The child was carried to (3, 50) by its parent's teleport, then fell on its own.
    EXPECT_NEAR(childBody->position().x, 3, 1e-4f);
    // Equal heights show that the parent's fall is not added to the child's: a child that also
    // inherited it would have dropped twice as far.
    EXPECT_NEAR(childBody->position().y, parentBody->position().y, 1e-3f);
    EXPECT_NEAR(child->transform().position().x, childBody->position().x, 1e-4f);
    EXPECT_NEAR(child->transform().position().y, childBody->position().y, 1e-4f);
    EXPECT_FLOAT_EQ(child->transform().position().z, 1) << "depth is kept";

    // Both spinning on their own under a turned, scaled parent: each transform shows its body.
    parent->transform().set_localScale({2, 2, 1});
    // Without drag the spins are exact: 20 steps are 1/3 s, so 90 deg/s turns the parent by 30
    // degrees and -45 deg/s turns the child by -15.
    for (Rigidbody* body : {parentBody, childBody}) body->set_angularDrag(0);
    parentBody->set_angularVelocity(90);
    childBody->set_angularVelocity(-45);
    harness.Step(20);
    for (Rigidbody* body : {parentBody, childBody}) {
        const Transform& t = body->sceneObject()->transform();
        EXPECT_NEAR(t.position().x, body->position().x, 1e-4f);
        EXPECT_NEAR(t.position().y, body->position().y, 1e-4f);
        // Both angles are in world space. With the parent at 30 and the child at -15, the child's
        // local rotation has to come out as -45 for its transform to agree with its body.
        EXPECT_NEAR(t.rotation(), body->rotation(), 1e-3f);
    }
    EXPECT_NEAR(parentBody->rotation(), 30, 1e-3f);
    EXPECT_NEAR(childBody->rotation(), -15, 1e-3f);
    // The child's unit box grew with its parent's scale: 0.45 local units is 0.9 m out.
    Vector2 edge = child->transform().TransformPoint({0.45f, 0.45f, 0});
    EXPECT_EQ(Physics::OverlapPoint(edge), child->GetComponent<Collider>());
}

TEST_F(BodyTest, UnsimulatedBodiesStandStillAndTouchNothing) {
    SceneObject* box = Make("box", {0, 5});
    auto* body = box->GetComponent<Rigidbody>();
    body->set_simulated(false);
    harness.Step(10);
    EXPECT_FLOAT_EQ(box->transform().position().y, 5);
    EXPECT_EQ(Physics::OverlapPoint({0, 5}), nullptr);
    box->transform().set_position({2, 5});  // moved while off
    body->set_simulated(true);
    // Asked before any step, so switching simulation on must itself put the shape at the place the
    // transform was given meanwhile.
    EXPECT_NE(Physics::OverlapPoint({2, 5}), nullptr);
    harness.Step(10);
    EXPECT_LT(box->transform().position().y, 5);
}

TEST_F(BodyTest, MassIsSetOrComesFromDensity) {
    SceneObject* box = Make("box", {0, 0});
    box->GetComponent<BoxCollider>()->set_size({2, 1});
    auto* body = box->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass(), 1) << "the default mass";
    body->set_useAutoMass(true);
    box->GetComponent<BoxCollider>()->set_density(3);
    EXPECT_NEAR(body->mass(), 6, 1e-4f) << "area 2 m² at 3 kg/m²";
    // A box's inertia is m (w² + h²) / 12, here 6 * (4 + 1) / 12 = 2.5. The mass of 12 set below
    // doubles it to 5.
    EXPECT_NEAR(body->inertia(), 6 * (4 + 1) / 12.0f, 1e-4f);
    body->set_mass(12);
    // Setting a mass by hand switches the density-based mass off; otherwise 12 would give way to 6
    // again.
    EXPECT_FALSE(body->useAutoMass());
    EXPECT_NEAR(body->mass(), 12, 1e-5f);
    EXPECT_NEAR(body->inertia(), 12 * (4 + 1) / 12.0f, 1e-3f) << "inertia follows the shapes";
    body->set_freezeRotation(true);
    // Unfrozen, an impulse of 5 on inertia 5 would show as 1 rad/s straight away, so no step is
    // needed before the check.
    body->AddTorque(5, ForceMode::Impulse);
    EXPECT_EQ(body->angularVelocity(), 0);
}

}  // namespace
}  // namespace engine::physics_test

namespace engine::physics_test {
namespace {

// A pile of boxes and balls on a floor, stepped and then destroyed in a scrambled order.
std::vector<Vector3> PlayPile(morvella::testing::Harness& harness, int steps) {
    // The floor is object 0, so its position is part of the compared result and it is the first to
    // be destroyed.
    std::vector<SceneObject*> objects{Make("floor", {0, -1}, Kind::Static)};
    objects.back()->GetComponent<BoxCollider>()->set_size({40, 1});
    for (int i = 0; i < 40; ++i) {
        // Five rows of eight, shifted a little by i % 3: i = 10 lands at (-1.65, 1.6). Neighbours
        // in a row start 0.8 or 0.95 m apart, closer than their 1 m width, so the solver has to
        // push them apart from the first step.
        const Vector2 at{static_cast<float>(i % 8) * 0.9f - 3.5f + 0.05f * static_cast<float>(i % 3),
                         static_cast<float>(i / 8) * 1.1f + 0.5f};
        objects.push_back(i % 2 ? Make<CircleCollider>("ball", at) : Make("box", at));
    }
    harness.Step(steps);
    std::vector<Vector3> poses;
    // Positions are copied out now because the objects are destroyed before the function returns.
    for (SceneObject* o : objects) poses.push_back(o->transform().position());
    for (size_t i = 0; i < objects.size(); i += 3) DestroyImmediate(objects[i]);
    // The first loop took indices 0, 3, 6 up to 39; this one takes the rest from 40 down, skipping
    // those already gone. Testing before the decrement lets the unsigned index reach 0 and stop
    // without wrapping.
    for (size_t i = objects.size(); i-- > 0;)
        if (i % 3) DestroyImmediate(objects[i]);
    return poses;
}

TEST_F(BodyTest, AWorldEmptiedOfEverythingStepsAgainExactlyAsTheFirstTime) {
    const std::vector<Vector3> first = PlayPile(harness, 90);
    // Runs in the same world with no reset, so anything the first pile left behind that affects
    // the simulation can show up here.
    const std::vector<Vector3> again = PlayPile(harness, 90);
    ASSERT_EQ(first.size(), again.size());
    // Compared without a tolerance: the second run has to repeat the first exactly, not just
    // closely.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]) << "object " << i;
}

}  // namespace
}  // namespace engine::physics_test
