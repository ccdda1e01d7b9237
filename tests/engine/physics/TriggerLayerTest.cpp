// Trigger layers, whose trigger areas meet apart from the solid shapes, and a shape rebuilt by
// a contact call in the dispatch of the step its touch began.

#include <box2d/box2d.h>

#include <algorithm>

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Objects.h"

namespace engine::physics_test {
namespace {

using TriggerLayerTest = PhysicsTest;
using Lines = std::vector<std::string>;

constexpr int kPoints = 9;
constexpr int kLimbs = 3;  // solid, but limbs pass through each other

// A weightless dynamic box with a trigger circle on a child object, as a limb with its joint
// point.
SceneObject* Limb(const std::string& name, Vector2 position, int pointLayer = kPoints) {
    Physics::IgnoreLayerCollision(kLimbs, kLimbs);
    SceneObject* limb = Make(name, position);
    limb->set_layer(kLimbs);
    limb->GetComponent<Rigidbody>()->set_gravityScale(0);
    limb->GetComponent<BoxCollider>()->set_size({0.2f, 0.8f});
    SceneObject* point = SceneObject::Create(name + "Point");
    point->transform().SetParent(&limb->transform());
    point->transform().set_localPosition({0, -0.5f, 0});
    point->set_layer(pointLayer);
    point->AddComponent<CircleCollider>()->set_isTrigger(true);
    point->GetComponent<CircleCollider>()->set_radius(0.25f);
    point->AddComponent<ContactLog>();
    return limb;
}

ContactLog* PointLog(SceneObject* limb) {
    return limb->transform().GetChild(0)->sceneObject()->GetComponent<ContactLog>();
}

int Sensors(b2World& world) {
    int n = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) n += f->IsSensor();
    return n;
}

// Every shape of a trigger layers' world is an area.
int Sensors(AreaWorld& world) {
    int n = 0;
    for (AreaBody* b = world.GetBodyList(); b; b = b->next)
        for (AreaFixture* f = b->fixtures; f; f = f->next) ++n;
    return n;
}

TEST_F(TriggerLayerTest, TriggerAreasOfTriggerLayersMeetEachOtherAndNothingElse) {
    Physics::set_gravity({0, 0});
    Physics::SetTriggerLayer(kPoints);
    EXPECT_TRUE(Physics::IsTriggerLayer(kPoints));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPoints, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPoints, kPoints));
    EXPECT_EQ(Physics::GetLayerCollisionMask(kPoints), 1u << kPoints);

    // Two limbs whose points pass through each other; a solid box and a default-layer trigger
    // sit on the way and are never met by the points.
    SceneObject* left = Limb("left", {-2, 0});
    SceneObject* right = Limb("right", {2, 0});
    left->GetComponent<Rigidbody>()->set_velocity({3, 0});
    right->GetComponent<Rigidbody>()->set_velocity({-3, 0});
    SceneObject* wall = Make("wall", {0, -0.5f}, Kind::Static);
    wall->GetComponent<BoxCollider>()->set_size({0.1f, 0.1f});
    Make("plain", {0, -0.5f}, Kind::NoBody, true)->GetComponent<BoxCollider>()->set_size({0.3f, 0.3f});

    harness.Step(1);
    PhysicsWorld& world = PhysicsWorld::Get();
    EXPECT_EQ(Sensors(world.b2world()), 1) << "only the default-layer trigger stays with the solid shapes";
    EXPECT_EQ(Sensors(world.triggerWorld(kPoints)), 2);

    ContactLog* leftPoint = PointLog(left);
    harness.StepUntil([&] { return leftPoint->Count("trigger-enter rightPoint") == 1; }, 60);
    // The areas follow their bodies; as with the others, a touch is found where the bodies
    // were a step before (they close 0.1 a step).
    const float gap = right->transform().position().x - left->transform().position().x;
    EXPECT_LE(gap, 0.5f - 0.1f + 0.01f);
    EXPECT_GT(gap, 0.5f - 0.2f - 0.01f);
    EXPECT_EQ(Physics::OverlapPoint(left->transform().TransformPoint({0, -0.5f, 0}), 1u << kPoints),
              left->transform().GetChild(0)->sceneObject()->GetComponent<Collider>());

    harness.Step(60);
    EXPECT_EQ(leftPoint->Changes(), (Lines{"trigger-enter rightPoint", "trigger-exit rightPoint"}));
    EXPECT_EQ(PointLog(right)->Changes(), (Lines{"trigger-enter leftPoint", "trigger-exit leftPoint"}));
}

TEST_F(TriggerLayerTest, AColliderThatTakesATriggerLayerOrStopsBeingATriggerChangesWorlds) {
    Physics::set_gravity({0, 0});
    Physics::SetTriggerLayer(kPoints);
    SceneObject* still = Limb("still", {0, 0});
    SceneObject* other = Limb("other", {0.3f, 0}, 0);
    ContactLog* stillPoint = PointLog(still);
    SceneObject* otherPoint = other->transform().GetChild(0)->sceneObject();
    harness.Step(2);
    EXPECT_TRUE(stillPoint->calls.empty()) << "a default-layer area does not meet a trigger layer's";

    otherPoint->set_layer(kPoints);
    harness.Step(2);
    EXPECT_EQ(stillPoint->Changes(), (Lines{"trigger-enter otherPoint"}));
    EXPECT_EQ(Sensors(PhysicsWorld::Get().b2world()), 0);

    otherPoint->GetComponent<CircleCollider>()->set_isTrigger(false);
    harness.Step(2);
    EXPECT_EQ(stillPoint->Changes(), (Lines{"trigger-enter otherPoint", "trigger-exit otherPoint"}));
    EXPECT_EQ(Sensors(PhysicsWorld::Get().triggerWorld(kPoints)), 1);

    // Made an ordinary layer again, the still point meets the others where they are.
    Physics::SetTriggerLayer(kPoints, false);
    otherPoint->GetComponent<CircleCollider>()->set_isTrigger(true);
    harness.Step(2);
    EXPECT_EQ(Sensors(PhysicsWorld::Get().triggerWorld(kPoints)), 0);
    EXPECT_EQ(stillPoint->Count("trigger-enter otherPoint"), 2);
}

TEST_F(TriggerLayerTest, TriggerLayersThatCannotMeetHaveWorldsApartUntilTheMatrixJoinsThem) {
    constexpr int kBoxes = 11, kAreas = 12;
    Physics::set_gravity({0, 0});
    for (int layer : {kPoints, kBoxes, kAreas}) Physics::SetTriggerLayer(layer);
    Physics::IgnoreLayerCollision(kPoints, kBoxes);
    Physics::IgnoreLayerCollision(kPoints, kAreas);
    Physics::IgnoreLayerCollision(kBoxes, kBoxes);
    PhysicsWorld& world = PhysicsWorld::Get();
    EXPECT_EQ(world.TriggerGroup(kPoints), kPoints);
    EXPECT_EQ(world.TriggerGroup(kAreas), kBoxes) << "boxes and areas meet";
    EXPECT_EQ(world.TriggerGroup(0), -1);

    SceneObject* limb = Limb("limb", {0, 0});
    SceneObject* box = Make("box", {0, -0.5f}, Kind::NoBody, true);
    box->set_layer(kBoxes);
    auto* boxLog = box->AddComponent<ContactLog>();
    SceneObject* area = Make("area", {0.2f, -0.5f}, Kind::Kinematic, true);
    area->set_layer(kAreas);
    harness.Step(2);
    EXPECT_NE(&world.triggerWorld(kPoints), &world.triggerWorld(kBoxes));
    EXPECT_EQ(Sensors(world.triggerWorld(kPoints)), 1);
    EXPECT_EQ(Sensors(world.triggerWorld(kAreas)), 2);
    EXPECT_EQ(boxLog->Changes(), (Lines{"trigger-enter area"}));
    EXPECT_TRUE(PointLog(limb)->calls.empty());

    // Letting points meet boxes puts all three layers into one world; the touches carry on.
    Physics::IgnoreLayerCollision(kPoints, kBoxes, false);
    harness.Step(2);
    EXPECT_EQ(world.TriggerGroup(kAreas), kPoints);
    EXPECT_EQ(Sensors(world.triggerWorld(kPoints)), 3);
    EXPECT_EQ(PointLog(limb)->Changes(), (Lines{"trigger-enter box"}));
    EXPECT_EQ(boxLog->Count("trigger-enter area"), 1);
    EXPECT_EQ(boxLog->Count("trigger-exit area"), 0);
    EXPECT_EQ(Physics::OverlapPoint({0.2f, -0.5f}, 1u << kAreas), area->GetComponent<BoxCollider>());
}

TEST_F(TriggerLayerTest, AnAreaResizedByTheFirstEnterOfAStepEntersTheOthersOnce) {
    // Two boxes begin touching a kinematic area in the same step; the area grows on its first
    // enter call, before the second pair's calls are made. Both touches carry on.
    for (bool triggerLayer : {false, true}) {
        SCOPED_TRACE(triggerLayer ? "trigger layer" : "default layer");
        Physics::set_gravity({0, 0});
        if (triggerLayer) Physics::SetTriggerLayer(kPoints);
        const float y = triggerLayer ? 20 : 0;
        SceneObject* area = Make("area", {0, y}, Kind::Kinematic, true);
        auto* box = area->GetComponent<BoxCollider>();
        box->set_size({2, 2});
        auto* log = area->AddComponent<ContactLog>();
        log->onTriggerEnter = [&](Collider*) { box->set_size(box->size() + Vector2{1, 1}); };
        for (const char* name : {"a", "b"}) {
            SceneObject* o = Make(name, {name[0] == 'a' ? -0.5f : 0.5f, y}, Kind::Dynamic, triggerLayer);
            o->GetComponent<BoxCollider>()->set_size({0.2f, 0.2f});
            if (triggerLayer) o->set_layer(kPoints);
        }
        if (triggerLayer) area->set_layer(kPoints);
        harness.Step(5);
        Lines changes = log->Changes();
        std::sort(changes.begin(), changes.end());
        EXPECT_EQ(changes, (Lines{"trigger-enter a", "trigger-enter b"}));
        EXPECT_FLOAT_EQ(box->size().x, 4);
        for (SceneObject* o : {area, FindObject("a"), FindObject("b")}) DestroyImmediate(o);
        harness.Step(1);
    }
}

}  // namespace
}  // namespace engine::physics_test
