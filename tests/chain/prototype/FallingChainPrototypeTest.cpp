// The early falling-chain prototype: joins at the master's points, the player manager's
// hand-over, the cursor, the trackers, the spawner and the launch, and the two older stage
// components it drives.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "chain/prototype/ConnectionPoint.h"
#include "chain/prototype/DraggingCursor.h"
#include "chain/prototype/FallingCharacter.h"
#include "chain/prototype/ObjectSpawner.h"
#include "chain/prototype/PlayerManager.h"
#include "chain/prototype/PositionTracker.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "stage/BackgroundScroller.h"
#include "stage/CameraAdjuster.h"
#include "support/Harness.h"

namespace morvella::prototype {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Templates are built from text in the test itself, so no asset folder is needed. Malformed JSON
// makes the parser throw, which fails the test.
std::shared_ptr<engine::Template> Tpl(const char* json) {
    return std::make_shared<engine::Template>(nlohmann::json::parse(json));
}

// Sets serialized fields by name, including those without a setter; fields that are not named keep
// their value.
template <class T>
void Set(T& target, const nlohmann::json& fields) {
    engine::ReadContext context("test");
    engine::ReadFields(fields, target, context);
}

// A character: a body, one point trigger tagged "Point" with its onConnect bound to OnConnect.
const char* kCharacter = R"({
  "name": "C",
  "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "_size": [1, 1]},
                 {"type": "ConnectableCharacter", "connectionPoints": ["C/Point"], "rb2ds": ["C"]}],
  "children": [{"name": "Point", "tag": "Point", "position": [0, -0.6],
                "components": [{"type": "CircleCollider", "_radius": 0.2, "_isTrigger": true},
                               {"type": "ConnectionPoint", "filter": "Point", "rb2d": "C", "owner": "C",
                                "onConnect": [{"target": "C", "method": "OnConnect"}]}]}]})";

// Feeds contacts to the connection points by hand. A join travels from the point through its
// onConnect event to the character and on to the manager, so the tests check all three.
class FallingChainPrototypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Physics::set_gravity({0, 0});
        SceneObject* eye = SceneObject::Create("Camera");
        eye->set_tag("MainCamera");
        eye->transform().set_position({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->set_orthographicSize(10);
        manager = SceneObject::Create("Manager")->AddComponent<PlayerManager>();
    }
    ConnectableCharacter* Character(Vector2 at, bool master = false) {
        auto* c =
            engine::Instantiate(Tpl(kCharacter), {at.x, at.y, 0}, 0)->GetComponent<ConnectableCharacter>();
        // Set after instantiation, as the shared template says nothing about the role.
        c->set_isMaster(master);
        return c;
    }
    // The template gives a character exactly one point, so index 0 is the only valid one.
    static ConnectionPoint* Point(ConnectableCharacter* c) { return c->connectionPoints()[0].get(); }
    // The trigger on the point's own object, which carries the tag the filter looks for; the box
    // on the body does not.
    static engine::Collider* PointCollider(ConnectableCharacter* c) {
        return Point(c)->sceneObject()->GetComponent<engine::Collider>();
    }
    // Counts the joints on the character's own object. The joining side owns the joint, so a
    // character that was only joined to has none.
    static int Hinges(ConnectableCharacter* c) {
        return static_cast<int>(c->sceneObject()->GetComponents<engine::HingeJoint>().size());
    }

    testing::Harness harness;
    engine::Camera* camera = nullptr;
    PlayerManager* manager = nullptr;
};

TEST_F(FallingChainPrototypeTest, OnlyTheMastersPointJoinsAndPassesTheRoleOn) {
    ConnectableCharacter* master = Character({0, 0}, true);
    // The two points end up at y = -0.6 and -1.8, 1.2 apart with radii of 0.2, so they do not
    // touch by themselves and the join comes from the call below.
    ConnectableCharacter* other = Character({0, -1.2f});
    ConnectableCharacter* third = Character({5, 0});
    harness.Step(1);
    // A non-master's point, and a collider without the tag, make nothing.
    Point(other)->OnTriggerEnter(PointCollider(master));
    auto* untagged = SceneObject::Create("Untagged")->AddComponent<engine::CircleCollider>();
    Point(master)->OnTriggerEnter(untagged);
    // The sum covers a joint made on either side.
    EXPECT_EQ(Hinges(master) + Hinges(other), 0);

    Point(master)->OnTriggerEnter(PointCollider(other));
    ASSERT_EQ(Hinges(master), 1);
    auto* joint = master->sceneObject()->GetComponent<engine::HingeJoint>();
    EXPECT_EQ(joint->connectedBody(), other->rb2d());
    EXPECT_TRUE(joint->autoConfigureConnectedAnchor());
    // The point sits 0.6 below its body's centre, and the joint must turn there and not at the
    // centre.
    EXPECT_NEAR(joint->anchor().y, -0.6f, 1e-4f) << "at the point, in the body's space";
    EXPECT_FALSE(master->isMaster());
    EXPECT_TRUE(master->isConnected());
    EXPECT_TRUE(other->isMaster());
    // Both used points are switched off, so neither can start another join.
    EXPECT_FALSE(Point(master)->sceneObject()->activeSelf());
    EXPECT_FALSE(Point(other)->sceneObject()->activeSelf());
    // Shows that the event reached the manager: the player is now the new master, not the one that
    // made the join.
    EXPECT_EQ(manager->playerObject(), other->sceneObject());
    EXPECT_EQ(manager->ConnectedCount(), 1);

    // A second contact of the same two does nothing.
    Point(master)->OnTriggerEnter(PointCollider(other));
    EXPECT_EQ(Hinges(master), 1);
    (void)third;
}

// A rig as a scene would wire it: the manager pointing at a zooming camera and a cursor.
const char* kRig = R"({
  "name": "Rig",
  "components": [{"type": "PlayerManager", "cursor": "Rig/Cursor", "cameraAdjuster": "Rig/Eye",
                  "trackerForCamera": "Rig/Eye", "objectSpawner": "Rig/Spawner", "adjustCameraSize": true}],
  "children": [{"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10],
                "components": [{"type": "Camera", "_orthographicSize": 10}, {"type": "CameraAdjuster"},
                               {"type": "PositionTracker", "trackingX": true, "trackingY": true}]},
               {"name": "Cursor", "components": [{"type": "DraggingCursor"}]},
               {"name": "Spawner", "components": [{"type": "ObjectSpawner"}]}]})";

// Uses a rig wired by paths as in a scene, and calls the manager directly instead of going through
// contacts. The camera, tracker and cursor are read to see what the manager passed on to them.
class PlayerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Physics::set_gravity({0, 0});
        rig = engine::Instantiate(Tpl(kRig));
        manager = rig->GetComponent<PlayerManager>();
        eye = rig->transform().Find("Eye")->sceneObject();
        cursor = rig->transform().Find("Cursor")->sceneObject()->GetComponent<DraggingCursor>();
        // Lets the components start, which is when the manager sets the first zoom.
        harness.Step(1);
    }
    // The body goes on before the character, because tests read the character's rb2d() without a
    // step in between.
    FallingCharacter* Faller(Vector2 velocity) {
        SceneObject* o = SceneObject::Create("Faller");
        auto* body = o->AddComponent<engine::Rigidbody>();
        o->AddComponent<engine::CircleCollider>();
        body->set_velocity(velocity);
        return o->AddComponent<FallingCharacter>();
    }

    testing::Harness harness;
    SceneObject* rig = nullptr;
    SceneObject* eye = nullptr;
    PlayerManager* manager = nullptr;
    DraggingCursor* cursor = nullptr;
};

TEST_F(PlayerManagerTest, EachJoinHandsThePlayerOnAndZoomsByTheChainLength) {
    EXPECT_FLOAT_EQ(eye->GetComponent<engine::Camera>()->orthographicSize(), 10)
        << "ChangeZoomLevel(0, 2) at start";
    FallingCharacter* first = Faller({0, -3});
    manager->OnConnectCharacter(first);
    EXPECT_EQ(first->rb2d()->velocity(), Vector2(0, -3)) << "the first gets no impulse";
    FallingCharacter* second = Faller({0, 0});
    const float mass = second->rb2d()->mass();
    manager->OnConnectCharacter(second);
    // The impulse is twice the previous character's velocity and is divided by the new one's mass:
    // -6 for a mass of 1, -3 for a mass of 2.
    EXPECT_NEAR(second->rb2d()->velocity().y, -3 * 2 / mass, 1e-4f) << "the previous newest's velocity x 2";
    EXPECT_EQ(manager->playerObject(), second->sceneObject());
    // The manager, the cursor and the camera's tracker must all have moved on to the newest
    // character together.
    EXPECT_EQ(cursor->draggedRb2d(), second->rb2d());
    EXPECT_EQ(eye->GetComponent<PositionTracker>()->target(), &second->transform());
    EXPECT_TRUE(manager->IsConnectedCharacter(first));

    struct Row {
        int entries;
        float power, size;
    };
    // Ten entries give power 20 and size 25, twenty give 30 and 40. The last two rows show that
    // longer chains raise neither any further. The rows must go upwards, since the chain only
    // grows between them.
    for (Row row : {Row{10, 20, 25}, Row{20, 30, 40}, Row{30, 30, 40}, Row{40, 30, 40}}) {
        SCOPED_TRACE(row.entries);
        while (manager->ConnectedCount() < row.entries) manager->OnConnectCharacter(Faller({0, 0}));
        EXPECT_FLOAT_EQ(cursor->currentDraggingPower(), row.power);
        // 125 frames are about 2.08 s, enough for the zoom to finish before its size is read.
        harness.Step(125);
        EXPECT_NEAR(eye->GetComponent<engine::Camera>()->orthographicSize(), row.size, 1e-3f) << "after 2 s";
    }
    manager->TurnOffPlayerRelateds();
    manager->SetTrackersEnable(false);
    EXPECT_FALSE(eye->GetComponent<PositionTracker>()->enabled());
}

TEST_F(PlayerManagerTest, TheSpawnerDropsBelowItsTargetAtOnceThenEveryHalfSecond) {
    auto tpl = Tpl(R"({"name": "Spawned", "components": [{"type": "Rigidbody"}]})");
    auto* spawner = rig->transform().Find("Spawner")->sceneObject()->GetComponent<ObjectSpawner>();
    // With a single template in the list, whatever the spawner picks is known.
    spawner->set_spawnedObjects({tpl});
    SceneObject* target = SceneObject::Create("Target");
    auto* body = target->AddComponent<engine::Rigidbody>();
    // A kinematic body keeps its velocity whatever happens around it, so the drop position can be
    // worked out exactly.
    body->set_bodyType(engine::RigidbodyType::Kinematic);
    body->set_velocity({0, -10});
    spawner->set_targetRb2d(body);
    // Counts by name, because the target has a Rigidbody as well.
    auto count = [] {
        int n = 0;
        for (auto* b : engine::FindObjectsOfType<engine::Rigidbody>())
            if (b->sceneObject()->name() == "Spawned") ++n;
        return n;
    };
    spawner->TurnOn();
    // Read before any step, so the first drop has to happen inside TurnOn itself.
    ASSERT_EQ(count(), 1) << "the first at once";
    for (auto* b : engine::FindObjectsOfType<engine::Rigidbody>())
        if (SceneObject* o = b->sceneObject(); o->name() == "Spawned") {
            EXPECT_NEAR(o->transform().position().x, 0, 1e-5f);
            // With the target still at 0 and falling at 10, this is 0 + 2 x (-10) - 10 = -30, well
            // ahead of where it is now.
            EXPECT_NEAR(o->transform().position().y, -30, 1e-5f) << "q.y + 2 v.y - 10";
        }
    harness.Step(31);  // just past 0.5 s
    EXPECT_EQ(count(), 2);
    // Brings the total to 61 frames, about 1.02 s, just past the second interval.
    harness.Step(30);
    EXPECT_EQ(count(), 3);
    spawner->TurnOff();
    // A full second would have brought two more had the spawner kept running.
    harness.Step(60);
    EXPECT_EQ(count(), 3);
}

TEST_F(PlayerManagerTest, TheCursorDragsSidewaysAndDownOnly) {
    SceneObject* o = SceneObject::Create("Dragged");
    auto* body = o->AddComponent<engine::Rigidbody>();
    cursor->set_draggedRb2d(body);
    std::vector<Vector2> drags;
    cursor->onDragging().AddListener([&](Vector2 v) { drags.push_back(v); });
    engine::Camera* cam = eye->GetComponent<engine::Camera>();
    // Converted from a world point, so the test holds for any screen size. It is 9 to the right of
    // and 9 above the body at the origin, beyond the limit sideways and in the direction that is
    // not allowed.
    const Vector3 far = cam->WorldToScreenPoint({9, 9, 0});
    harness.MouseButton(0, true, {far.x, far.y});
    harness.Step(1);
    ASSERT_TRUE(cursor->isDragging());
    EXPECT_NEAR(cursor->mousePosition().x, 9, 0.1f);
    ASSERT_FALSE(drags.empty());
    // The 9 units sideways are cut to 5 and then multiplied: 5 x 3 = 15. The 9 units upwards give
    // nothing.
    EXPECT_FLOAT_EQ(drags.back().x, 15) << "5 clamped, times 3";
    EXPECT_FLOAT_EQ(drags.back().y, 0) << "never up";
    harness.MouseButton(0, false, {far.x, far.y});
    harness.Step(1);
    // Taken after the frame of the release, so that only later frames are held to silence.
    const size_t heard = drags.size();
    harness.Step(2);
    EXPECT_FALSE(cursor->isDragging());
    EXPECT_EQ(drags.size(), heard);
}

TEST(PositionTrackerTest, PhasesAxesLagAndBuffer) {
    testing::Harness harness;
    SceneObject* target = SceneObject::Create("Target");
    target->transform().set_position({100, 50, 0});
    // Every tracker starts at the origin with just the named fields changed, and all of them share
    // one target, which later parts of the test move.
    auto make = [&](const nlohmann::json& fields) {
        auto* t = SceneObject::Create("Tracker")->AddComponent<PositionTracker>();
        Set(*t, fields);
        t->set_target(&target->transform());
        return t;
    };
    PositionTracker* none = make({});
    harness.Step(5);
    EXPECT_LE(none->transform().position().magnitude(), 1.0f) << "every axis off: held at the origin";

    // The lag is capped at the tolerance; a phase that is not its own moves it not.
    for (int phase : {0, 1, 2}) {
        SCOPED_TRACE(phase);
        PositionTracker* t = make({{"updateType", phase}, {"trackingX", true}});
        // Called directly, this moves the tracker whatever its phase: the target is at 100 and a
        // lag of 1 is allowed, so it jumps to 99.
        t->UpdatePosition();
        EXPECT_NEAR(t->transform().position().x, 99, 1e-3f) << "1 from its target at most";
        // Back to the start, so that the second 99 can only come from the frame.
        t->transform().set_position({0, 0, 0});
        harness.Step(1);
        EXPECT_NEAR(t->transform().position().x, 99, 1e-3f) << "moved in its phase";
        // Taken away before the next phase is tried, so that one tracker of this part runs at a
        // time.
        engine::DestroyImmediate(t->sceneObject());
    }
    // With the tolerance off there is no cap on the lag, and the plain interpolation shows.
    PositionTracker* lerp = make({{"trackingX", true}, {"useTolerance", false}, {"intrpPower", 6}});
    harness.Step(1);
    EXPECT_NEAR(lerp->transform().position().x, 100 * 0.1f, 1e-3f) << "6 x 1/60 of the way";

    PositionTracker* smooth =
        make({{"trackingX", true}, {"useIntrp", false}, {"useSmoothAdjustment", true}, {"bufferSize", 2}});
    harness.Step(1);
    target->transform().set_position({110, 50, 0});
    harness.Step(1);
    // The buffer holds 100 and 110, and the tracker goes to their average.
    EXPECT_NEAR(smooth->transform().position().x, 105, 1e-3f);
    target->transform().set_position({120, 50, 0});
    harness.Step(1);
    // Now 110 and 120 remain, which gives 115; had 100 been kept as well, the average would be
    // 110.
    EXPECT_NEAR(smooth->transform().position().x, 115, 1e-3f) << "the oldest dropped";
    EXPECT_EQ(smooth->positionBuffer().size(), 2u);
}

TEST(BackgroundScrollerTest, FollowsItsTargetAndDriftsWithOrWithout) {
    testing::Harness harness;
    auto mat = std::make_shared<engine::Material>();
    auto* scroller =
        engine::Instantiate(Tpl(R"({"name": "Scroller", "components": [{"type": "BackgroundScroller",
        "scrollSettingsList": [{"scrollScale": 0.5, "autoScroll": [0.01, 0]}]}]})"))
            ->GetComponent<BackgroundScroller>();
    // The list is exposed read-only and the JSON carries no material, so the cast puts one in. The
    // test keeps its own pointer to read the offset the scroller writes.
    const_cast<BackgroundScroller::ScrollSettings&>(scroller->scrollSettingsList()[0]).mat = mat;
    // The drift is added once a frame and not scaled by time: two frames of 0.01 make 0.02.
    harness.Step(2);
    EXPECT_NEAR(mat->GetTextureOffset("_MainTex").x, 0.02f, 1e-5f) << "no target: the drift alone";
    SceneObject* target = SceneObject::Create("Target");
    scroller->set_target(&target->transform());
    target->transform().set_position({4, 2, 0});
    harness.Step(1);
    // A target set late: its first frame counts from the origin.
    EXPECT_NEAR(mat->GetTextureOffset("_MainTex").x, 0.03f + 2, 1e-4f);
    // Vertically there is no drift, so only the target counts: 2 x 0.5 = 1.
    EXPECT_NEAR(mat->GetTextureOffset("_MainTex").y, 1, 1e-4f);
}

TEST(PrototypeFallingObjectTest, LaunchedFromBelowTheViewAtThePlayer) {
    testing::Harness harness;
    engine::Physics::set_gravity({0, 0});
    SceneObject* eye = SceneObject::Create("Camera");
    eye->set_tag("MainCamera");
    eye->transform().set_position({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->set_orthographicSize(10);
    auto* manager = engine::Instantiate(Tpl(R"({"name": "M", "components": [{"type": "PlayerManager",
        "playerObject": "M/Player"}], "children": [{"name": "Player", "position": [3, 20]}]})"))
                        ->GetComponent<PlayerManager>();
    SceneObject* o = SceneObject::Create("Falling");
    auto* body = o->AddComponent<engine::Rigidbody>();
    // With a mass of 1 the change of velocity equals force times step length, so the expected
    // value needs no division.
    body->set_mass(1);
    auto* falling = o->AddComponent<FallingObject>();
    harness.Step(1);
    // Places the object at once; the push only shows after the next frame. The object is not
    // handed the player, which the manager created above holds.
    falling->OnActivate();
    const Vector3 at = o->transform().position();
    // The start is measured down from the player at y = 20. With an aspect of 2, for example, it
    // would be 20 - (5 + 3) = 12.
    EXPECT_NEAR(at.y, 20 - (10 / camera->aspect() + 3), 1e-3f);
    // The sideways start is not fixed, so only its range is checked: within 10 of the player's x
    // of 3, from -7 to 13.
    EXPECT_LE(std::abs(at.x - 3), 10.0f);
    harness.Step(1);
    // Uses the position from before the frame, since the force was set from there. Starting 8
    // below the player with a step of 0.02 s, the upward speed would be 8 x 30 x 0.02 = 4.8.
    const Vector2 expected = Vector2(3 - at.x, 20 - at.y) * 30 * engine::Time::fixedDeltaTime();
    EXPECT_NEAR(body->velocity().x, expected.x, 1e-3f) << "a force of (P - position) x 30, once";
    EXPECT_NEAR(body->velocity().y, expected.y, 1e-3f);
    (void)manager;
}

}  // namespace
}  // namespace morvella::prototype
