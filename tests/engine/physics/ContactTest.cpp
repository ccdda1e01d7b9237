// Contact and trigger calls: order, data, every pairing of body kinds, layers, and changes made
// from inside the calls.

#include "PhysicsTestKit.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Objects.h"

namespace engine::physics_test {
namespace {

using ContactTest = PhysicsTest;
using Lines = std::vector<std::string>;

// A static ground 10 m wide whose top is at y = 0, and a ball of radius 0.5 above it.
struct Landing {
    SceneObject* ground;
    SceneObject* ball;
    ContactLog* groundLog;
    ContactLog* ballLog;
    explicit Landing(float x = 0, float height = 2) {
        ground = Make("ground", {x, -0.5f}, Kind::NoBody);
        ground->GetComponent<BoxCollider>()->set_size({10, 1});
        ball = Make<CircleCollider>("ball", {x, height});
        groundLog = ground->AddComponent<ContactLog>();
        ballLog = ball->AddComponent<ContactLog>();
    }
};

TEST_F(ContactTest, CollisionEnterStayExitComeInOrderWithTheDataOfTheTouch) {
    Landing scene;
    auto* ball = scene.ball->GetComponent<Rigidbody>();
    Vector2 velocityBefore;
    harness.StepUntil([&] {
        if (!scene.ballLog->calls.empty()) return true;
        velocityBefore = ball->velocity();
        return false;
    });
    ASSERT_EQ(scene.ballLog->calls, (Lines{"enter ground"}));
    EXPECT_EQ(scene.groundLog->calls, (Lines{"enter ball"}));

    // Seen from the ball: the normal points from the ground up to it, and the ground comes at
    // it at the ball's speed at the moment of impact: its speed before the step, or that plus
    // this step's gravity when the touch was found by the step's time-of-impact pass.
    const Collision& hit = scene.ballLog->collisions[0];
    EXPECT_EQ(hit.collider(), scene.ground->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.sceneObject(), scene.ground);
    EXPECT_EQ(hit.ownRigidbody(), ball);
    ASSERT_EQ(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.x, 0, 1e-4f);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
    const float impactMin = -velocityBefore.y, impactMax = impactMin + 9.81f * kStep;
    EXPECT_GE(hit.relativeVelocity().y, impactMin - 1e-4f);
    EXPECT_LE(hit.relativeVelocity().y, impactMax + 1e-4f);
    EXPECT_NEAR(hit.relativeVelocity().x, 0, 1e-4f);
    // Seen from the ground: everything the other way round.
    const Collision& seen = scene.groundLog->collisions[0];
    EXPECT_EQ(seen.collider(), scene.ball->GetComponent<Collider>());
    EXPECT_EQ(seen.rigidbody(), ball);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_FLOAT_EQ(seen.relativeVelocity().y, -hit.relativeVelocity().y);

    harness.Step(3);
    EXPECT_EQ(scene.ballLog->calls, (Lines{"enter ground", "stay ground", "stay ground", "stay ground"}));
    ball->set_velocity({0, 8});
    harness.StepUntil([&] { return scene.ballLog->Count("exit ground") > 0; }, 10);
    EXPECT_EQ(scene.ballLog->Changes(), (Lines{"enter ground", "exit ground"}));
    EXPECT_EQ(scene.groundLog->Changes(), (Lines{"enter ball", "exit ball"}));
    EXPECT_EQ(scene.ballLog->collisions.back().contactCount(), 0);
    EXPECT_LT(scene.ballLog->collisions.back().relativeVelocity().y, 0)
        << "the ground falls behind the rising ball";
}

TEST_F(ContactTest, CallsReachTheBodysObjectForCollidersOnItsChildren) {
    Landing scene;
    // A second shape on a child of the ball: its touches reach the child and the ball's object.
    SceneObject* foot = SceneObject::Create("foot", &scene.ball->transform());
    foot->transform().set_localPosition({0, -0.5f, 0});
    foot->AddComponent<BoxCollider>()->set_size({0.2f, 0.2f});
    auto* footLog = foot->AddComponent<ContactLog>();
    harness.Step(40);
    EXPECT_EQ(footLog->Changes(), (Lines{"enter ground"}));
    EXPECT_EQ(scene.ballLog->Count("enter ground"), 1)
        << "the foot lands first; the ball never reaches the ground";
    EXPECT_EQ(scene.groundLog->Changes(), (Lines{"enter foot"}));
}

TEST_F(ContactTest, TriggersReportEveryPairingOfBodyKinds) {
    struct Row {
        Kind area;
        Kind other;
        bool otherIsTrigger;
        bool reported;
    };
    // Two static colliders (with a static body or none) never meet, triggers or not.
    const Row rows[] = {
        {Kind::NoBody, Kind::Dynamic, false, true},   {Kind::NoBody, Kind::Kinematic, false, true},
        {Kind::Static, Kind::Kinematic, false, true}, {Kind::Kinematic, Kind::NoBody, false, true},
        {Kind::Kinematic, Kind::Static, false, true}, {Kind::Kinematic, Kind::Kinematic, false, true},
        {Kind::Dynamic, Kind::NoBody, false, true},   {Kind::Dynamic, Kind::Dynamic, true, true},
        {Kind::NoBody, Kind::Kinematic, true, true},  {Kind::Static, Kind::Static, true, false},
        {Kind::NoBody, Kind::Static, false, false},   {Kind::NoBody, Kind::NoBody, true, false},
    };
    Physics::set_gravity({0, 0});
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "trigger on " << KindName(row.area) << ", other "
                                          << KindName(row.other) << (row.otherIsTrigger ? " trigger" : ""));
        bool expected = row.reported;
        SceneObject* area = Make("area", {0, 0}, row.area, true);
        SceneObject* other = Make("other", {3, 0}, row.other, row.otherIsTrigger);
        auto* areaLog = area->AddComponent<ContactLog>();
        auto* otherLog = other->AddComponent<ContactLog>();
        harness.Step(2);
        other->transform().set_position({0.5f, 0});  // into the area, however the body moves
        harness.Step(2);
        other->transform().set_position({3, 0});
        harness.Step(2);
        if (expected) {
            EXPECT_EQ(areaLog->Changes(), (Lines{"trigger-enter other", "trigger-exit other"}));
            EXPECT_EQ(otherLog->Changes(), (Lines{"trigger-enter area", "trigger-exit area"}));
            EXPECT_EQ(areaLog->Count("trigger-stay other"), 1);
        } else {
            EXPECT_EQ(areaLog->calls, Lines{});
            EXPECT_EQ(otherLog->calls, Lines{});
        }
        DestroyImmediate(area);
        DestroyImmediate(other);
    }
}

TEST_F(ContactTest, LayerMatrixAndSettingsDecideWhoCollides) {
    Layers::SetName(8, "Chars");
    Layers::SetName(9, "Walls");
    struct ResetNames {
        ~ResetNames() {
            Layers::SetName(8, "");
            Layers::SetName(9, "");
        }
    } resetNames;
    auto settings = Assets::Get<PhysicsSettings>("physics/Settings");
    ASSERT_TRUE(settings);
    Physics::ApplySettings(*settings);
    EXPECT_EQ(Physics::gravity(), Vector2(0, -5));
    EXPECT_EQ(Physics::velocityIterations(), 10);
    EXPECT_EQ(Physics::positionIterations(), 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(Physics::GetLayerCollisionMask(8), ~(1u << 9));

    Landing scene;
    scene.ground->set_layer(9);
    scene.ball->set_layer(8);
    harness.Step(60);
    EXPECT_EQ(scene.ballLog->calls, Lines{}) << "ignored layers pass through";
    EXPECT_LT(scene.ball->transform().position().y, 0);

    // Collision back on: a new ball lands; ignoring the pair while touching ends the touch.
    Physics::IgnoreLayerCollision(8, 9, false);
    Landing again(20);
    again.ground->set_layer(9);
    again.ball->set_layer(8);
    harness.Step(60);
    EXPECT_EQ(again.ballLog->Changes(), (Lines{"enter ground"}));
    Physics::IgnoreLayerCollision(8, 9, true);
    harness.Step(2);
    EXPECT_EQ(again.ballLog->Changes(), (Lines{"enter ground", "exit ground"}));

    // Changing an object's layer at run time counts from the next step.
    Physics::IgnoreLayerCollision(8, 9, false);
    Landing third(40, 4);
    third.ground->set_layer(9);
    third.ball->set_layer(8);
    harness.Step(5);
    third.ground->set_layer(10);
    Physics::IgnoreLayerCollision(8, 10, true);
    harness.Step(60);
    EXPECT_EQ(third.ballLog->calls, Lines{});
}

TEST_F(ContactTest, CallsMayCreateAndDestroyBodiesJointsAndObjects) {
    Landing scene;
    Ref<SceneObject> spare = Make("spare", {20, 0});
    SceneObject* made = nullptr;
    HingeJoint* hinge = nullptr;
    Lines groundCalls;
    scene.ballLog->onEnter = [&](const Collision& c) {
        groundCalls = scene.groundLog->calls;
        // Pinned where it touched, a new body made, one object gone at once and one at the end
        // of the frame.
        hinge = scene.ball->AddComponent<HingeJoint>();
        made = Make("made", {5, 5});
        DestroyImmediate(spare.get());
        Destroy(c.sceneObject());
    };
    harness.StepUntil([&] { return hinge != nullptr; });
    ASSERT_TRUE(hinge->IsActive());
    EXPECT_FALSE(spare);
    EXPECT_EQ(groundCalls, (Lines{"enter ball"})) << "the first-made side was called first";
    Vector2 pinned = scene.ball->GetComponent<Rigidbody>()->position();
    harness.Step(30);
    EXPECT_LT(made->transform().position().y, 4) << "the body made in the call falls";
    EXPECT_NEAR(scene.ball->GetComponent<Rigidbody>()->position().y, pinned.y, 0.01f)
        << "the hinge holds the ball";
    EXPECT_EQ(scene.ballLog->Changes(), (Lines{"enter ground", "exit null"}));
}

TEST_F(ContactTest, ATriggerCallMayCutOneJointAndJoinWithAnother) {
    // A pinned body, and a falling ball whose small trigger point (a child) sticks to it on touch.
    SceneObject* pinned = Make("pinned", {0, 0});
    Ref<HingeJoint> pin = pinned->AddComponent<HingeJoint>();
    SceneObject* ball = Make<CircleCollider>("ball", {0.2f, 3});
    SceneObject* point = SceneObject::Create("point", &ball->transform());
    point->transform().set_localPosition({0, -0.5f, 0});
    point->AddComponent<CircleCollider>()->set_radius(0.1f);
    point->GetComponent<CircleCollider>()->set_isTrigger(true);
    auto* log = point->AddComponent<ContactLog>();
    HingeJoint* joined = nullptr;
    log->onTriggerEnter = [&](Collider* other) {
        if (joined || other->sceneObject() != pinned) return;
        DestroyImmediate(pin.get());
        joined = ball->AddComponent<HingeJoint>();
        joined->set_anchor({0, -0.5f});
        joined->set_connectedBody(other->attachedRigidbody());
    };
    harness.StepUntil([&] { return joined != nullptr; });
    ASSERT_TRUE(joined);
    EXPECT_FALSE(pin);
    EXPECT_TRUE(joined->IsActive());
    EXPECT_EQ(log->Count("trigger-enter pinned"), 1) << "the point's own object hears it once";
    harness.Step(30);
    EXPECT_LT(pinned->transform().position().y, -0.5f) << "no longer pinned";
    Vector2 a = ball->transform().TransformPoint({0, -0.5f, 0});
    Vector2 b = pinned->transform().TransformPoint(joined->connectedAnchor());
    EXPECT_NEAR((a - b).magnitude(), 0, 0.02f) << "held together where they touched";
}

TEST_F(ContactTest, ADestroyedObjectsContactsEndWithOneExitOnTheOtherSide) {
    Landing scene;
    harness.StepUntil([&] { return !scene.ballLog->calls.empty(); });
    Ref<ContactLog> groundLog(scene.groundLog);
    Destroy(scene.ground);  // freed at the end of this frame
    harness.Step(1);
    EXPECT_FALSE(groundLog);
    harness.Step(3);
    EXPECT_EQ(scene.ballLog->Changes(), (Lines{"enter ground", "exit null"}));
    EXPECT_EQ(scene.ballLog->collisions.back().collider(), nullptr);

    // Destroyed at once from inside the other side's enter call: no call reaches it.
    Landing second(30);
    second.groundLog->onEnter = [&](const Collision& c) { DestroyImmediate(c.sceneObject()); };
    harness.Step(60);
    EXPECT_EQ(second.groundLog->Changes(), (Lines{"enter ball", "exit null"}));
}

TEST_F(ContactTest, ResizingOrSwitchingATriggerKeepsOrEndsTouchesAsItShould) {
    Physics::set_gravity({0, 0});
    SceneObject* area = Make("area", {0, 0}, Kind::Kinematic, true);
    SceneObject* ball = Make<CircleCollider>("ball", {0.5f, 0});
    auto* log = area->AddComponent<ContactLog>();
    auto* box = area->GetComponent<BoxCollider>();
    for (int i = 0; i < 10; ++i) {
        box->set_size({2 + 0.1f * i, 2});  // rebuilt every step, the ball always inside
        harness.Step(1);
    }
    EXPECT_EQ(log->Changes(), (Lines{"trigger-enter ball"}));
    box->set_size({0.1f, 0.1f});
    box->set_offset({-3, 0});
    harness.Step(1);
    EXPECT_EQ(log->Changes(), (Lines{"trigger-enter ball", "trigger-exit ball"}));

    // A solid that becomes a trigger ends its collision and begins a trigger touch.
    box->set_size({2, 2});
    box->set_offset({0, 0});
    box->set_isTrigger(false);
    area->GetComponent<Rigidbody>()->set_bodyType(RigidbodyType::Dynamic);
    ball->transform().set_position({1.4f, 0});
    harness.Step(1);
    box->set_isTrigger(true);
    harness.Step(1);
    Lines changes = log->Changes();
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(Lines(changes.end() - 2, changes.end()), (Lines{"exit ball", "trigger-enter ball"}));
}

TEST_F(ContactTest, ListenersAddedOrRemovedLaterHearFromTheNextStep) {
    Landing scene;
    harness.StepUntil([&] { return !scene.ballLog->calls.empty(); });
    DestroyImmediate(scene.ballLog);                      // the only listener on the ball goes...
    auto* late = scene.ball->AddComponent<ContactLog>();  // ...and another comes, last in the list
    harness.Step(2);
    EXPECT_EQ(late->calls, (Lines{"stay ground", "stay ground"}));
    late->set_enabled(false);
    harness.Step(1);
    EXPECT_EQ(late->calls.size(), 2u) << "disabled listeners hear nothing";
}

TEST_F(ContactTest, ATouchNobodyHeardIsHeardOnceAListenerComes) {
    Landing scene;
    harness.StepUntil([&] { return !scene.ballLog->calls.empty(); });
    DestroyImmediate(scene.ballLog);
    DestroyImmediate(scene.groundLog);
    harness.Step(3);  // stays with no listener on either side
    auto* late = scene.ground->AddComponent<ContactLog>();
    harness.Step(2);
    EXPECT_EQ(late->calls, (Lines{"stay ball", "stay ball"}));
}

// Throws in every call; the other listeners still hear of the touch.
class Faulty : public Component, public ContactListener {
public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("broken handler"); }
    void OnCollisionStay(const Collision&) override { throw std::runtime_error("broken handler"); }
};

TEST_F(ContactTest, AFailingHandlerIsLoggedOnceAndOthersStillHear) {
    harness.ExpectErrors("failed in a contact call: broken handler");
    Landing scene;
    scene.ball->AddComponent<Faulty>();
    harness.Step(60);
    EXPECT_EQ(scene.ballLog->Count("enter ground"), 1);
    EXPECT_EQ(harness.log().Count("broken handler"), 1);
}

}  // namespace
}  // namespace engine::physics_test
