// The physics testers: the dragger's impulse and pick, the picker's depth band, the thrower,
// and the connection tester's tinted copies.

#include <gtest/gtest.h>

#include <memory>

#include "chain/nodegraph/MVGameObjectBase.h"
#include "devtools/CollisionDragger2D.h"
#include "devtools/ConnectionTester.h"
#include "devtools/JointConnection.h"
#include "devtools/Rigidbody2dPicker.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Checks four small physics tools, each in a world that the test builds itself, with gravity
// switched off wherever a velocity is measured, so that the speed comes from the tool alone. The
// drag impulse is tested first as plain arithmetic and then through a simulated mouse press, with
// world points turned into screen pixels. The picker is driven by calling its swipe methods
// directly. The thrower and the copy spawner are first asked without a template, where they must
// give null, and then with one.
TEST(CollisionDragger2DTest, ImpulseGainRisesWithDistanceUpToTenUnits) {
    struct Row {
        const char* name;
        engine::Vector2 target;
        engine::Vector2 expected;  // force 10, gain from 0 to 2
    };
    const engine::Vector2 predicted{1, -2};
    // The impulse is offset * force * gain, and the gain climbs from min to max over ten units.
    // Offset (3, 4) is 5 long, so the gain is 1 and the result (30, 40). Offset (-30, 0) keeps
    // gain 2 and gives -600: past ten units the impulse still grows with the offset, though the
    // gain does not.
    const Row rows[] = {
        {"at the predicted point", predicted, {0, 0}},
        {"5 units away: gain 1", {1 + 3, -2 + 4}, {3 * 10.0f, 4 * 10.0f}},
        {"10 units away: gain 2", {1 + 6, -2 - 8}, {6 * 20.0f, -8 * 20.0f}},
        {"beyond 10 stays at 2", {1 - 30, -2}, {-30 * 20.0f, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const engine::Vector2 impulse = CollisionDragger2D::DragImpulse(row.target, predicted, 10, 0, 2);
        EXPECT_NEAR(impulse.x, row.expected.x, 1e-3f);
        EXPECT_NEAR(impulse.y, row.expected.y, 1e-3f);
    }
    // Offset (3, 4) again, now with gains from 1 to 2: halfway gives 1.5, so x is 45.
    EXPECT_NEAR(CollisionDragger2D::DragImpulse({4, 2}, predicted, 10, 1, 2).x, 3 * 10 * 1.5f, 1e-3f)
        << "the gain starts at min";
}

// A camera at z -10 over a 540 x 960 screen, 8 units half-height: 60 px a unit.
struct DragWorld {
    engine::Camera* camera;
    engine::Rigidbody* box;
    CollisionDragger2D* dragger;
};

// Builds a camera, a box and a dragger, and returns plain pointers to components that their scene
// objects hold. The test creates its Harness before calling this.
DragWorld MakeDragWorld() {
    engine::Physics::set_gravity({0, 0});
    engine::SceneObject* cam = engine::SceneObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position({0, 0, -10});
    DragWorld w{cam->AddComponent<engine::Camera>(), nullptr, nullptr};
    w.camera->set_orthographicSize(8);
    engine::SceneObject* box = engine::SceneObject::Create("Box");
    w.box = box->AddComponent<engine::Rigidbody>();
    box->AddComponent<engine::BoxCollider>();
    w.dragger = engine::SceneObject::Create("Dragger")->AddComponent<CollisionDragger2D>();
    return w;
}

// Turns a world point into the pixel position that the harness's mouse calls take; the depth is
// dropped.
engine::Vector2 Screen(const DragWorld& w, engine::Vector2 world) {
    const engine::Vector3 s = w.camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

TEST(CollisionDragger2DTest, APressOnABodyPicksItAndAMouseAtThePredictedPointLeavesIt) {
    testing::Harness harness;
    DragWorld w = MakeDragWorld();
    harness.Step(1);
    const engine::Vector2 off = Screen(w, {4, 4});
    harness.MouseMove(off);
    harness.MouseButton(0, true, off);
    harness.Step(1);
    EXPECT_EQ(w.dragger->draggedBody(), nullptr) << "nothing under the mouse";
    // The button comes up before the next press, so that the dragger gets a new press on the box
    // and not one still held from the empty spot.
    harness.MouseButton(0, false, off);
    harness.Step(1);

    const engine::Vector2 on = Screen(w, {0.2f, -0.1f});
    harness.MouseMove(on);
    harness.MouseButton(0, true, on);
    harness.Step(1);
    ASSERT_EQ(w.dragger->draggedBody(), w.box) << "the camera's ray is a point test";
    // Held with the mouse where the body is predicted to be: no push.
    w.box->set_velocity({0, 0});
    harness.MouseMove(Screen(w, CollisionDragger2D::PredictedPoint(*w.box)));
    harness.Step(1);
    EXPECT_NEAR(w.box->velocity().x, 0, 1e-3f);
    EXPECT_NEAR(w.box->velocity().y, 0, 1e-3f);
    // Moved 5 units right of it: impulse 5 * 10 * gain 1 on a body of mass 1.
    const engine::Vector2 predicted = CollisionDragger2D::PredictedPoint(*w.box);
    // The predicted point was taken again after the last frame, because the offset must be 5 for
    // the expected impulse of 50 to hold.
    harness.MouseMove(Screen(w, predicted + engine::Vector2{5, 0}));
    harness.Step(1);
    EXPECT_NEAR(w.box->velocity().x, 50 / w.box->mass(), 1.0f);
    harness.MouseButton(0, false, on);
    // The release reaches the dragger in the next frame, so the body is checked only after a step.
    harness.Step(1);
    EXPECT_EQ(w.dragger->draggedBody(), nullptr) << "let go on release";
}

TEST(Rigidbody2dPickerTest, PicksOnlyBodiesInTheDepthBandAndPullsThemUntilTheEnd) {
    testing::Harness harness;
    engine::Physics::set_gravity({0, 0});
    auto* picker = engine::SceneObject::Create("Picker")->AddComponent<Rigidbody2dPicker>();
    engine::SceneObject* box = engine::SceneObject::Create("Box");
    auto* body = box->AddComponent<engine::Rigidbody>();
    box->AddComponent<engine::BoxCollider>();
    harness.Step(1);
    struct Row {
        const char* name;
        float z;
        bool picked;
    };
    // Depths 0 and -1 are picked while -1.5 and 5 are not, so the band includes its edge at -1.
    for (const Row& row : {Row{"on the plane", 0, true}, Row{"at the band's edge", -1, true},
                           Row{"behind it", 5, false}, Row{"in front", -1.5f, false}}) {
        SCOPED_TRACE(row.name);
        box->transform().set_position({0, 0, row.z});
        // The start point is the same in every row, so the depth alone decides whether the box is
        // picked.
        picker->OnStartSwipe({0.1f, 0.1f});
        EXPECT_EQ(picker->pickedRigidbody2d(), row.picked ? body : nullptr);
        // Ends the swipe so that no pick carries over into the next row.
        picker->OnEndSwipe({});
    }
    // The last row left the box at -1.5, outside the band, so it has to come back before it can be
    // picked again.
    box->transform().set_position({0, 0, 0});
    picker->OnStartSwipe({0.1f, 0.1f});
    body->set_velocity({0, 0});
    picker->OnSwipe({{0, 0}, {3, 0}, {0, 0}, 1.0f / 60});
    harness.Step(1);
    EXPECT_GT(body->velocity().x, 0) << "pulled towards the swipe";
    picker->OnEndSwipe({{0, 0}, {3, 0}, {0, 0}, 1.0f / 60});
    EXPECT_EQ(picker->pickedRigidbody2d(), nullptr);
}

TEST(JointConnectionTest, ThrowsACopyAlongItsUpOrNothingWithoutTemplates) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    engine::Physics::set_gravity({0, 0});
    engine::SceneObject* thrower = engine::SceneObject::Create("Thrower");
    thrower->transform().set_position({2, 1});
    thrower->transform().set_rotation(-90);  // up is +x
    auto* joint = thrower->AddComponent<JointConnection>();
    // Counted before any throw, so that an unwanted body from either the direct call or the Space
    // key would show as a difference.
    const size_t before = engine::FindObjectsOfType<engine::Rigidbody>().size();
    EXPECT_EQ(joint->Throw(), nullptr);
    harness.Key(engine::KeyCode::Space, true);
    harness.Step(1);
    EXPECT_EQ(engine::FindObjectsOfType<engine::Rigidbody>().size(), before) << "empty throwings";
    harness.Key(engine::KeyCode::Space, false);
    // With a single template in the list, the copy can only be the ball.
    joint->set_throwings({engine::Assets::Get<engine::Template>("templates/devtools/Ball")});
    engine::SceneObject* ball = joint->Throw();
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball->transform().position().x, 2, 1e-4f);
    auto* body = ball->GetComponent<engine::Rigidbody>();
    harness.Step(1);
    // An impulse of 100 along +x gives a speed of 100 divided by the mass, so the check follows
    // whatever mass the template has.
    EXPECT_NEAR(body->velocity().x, 100 / body->mass(), 0.5f);
    EXPECT_NEAR(body->velocity().y, 0, 0.5f);
}

TEST(ConnectionTesterTest, CopiesAreTintedOneRandomColourAndNothingComesWithoutATemplate) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    auto* tester = engine::SceneObject::Create("Spawner")->AddComponent<ConnectionTester>();
    EXPECT_EQ(tester->Spawn({0, 0, 0}), nullptr);
    tester->set_mvObj(engine::Assets::Get<engine::Template>("templates/devtools/MVBlock"));
    engine::SceneObject* a = tester->Spawn({1, 2, 0});
    engine::SceneObject* b = tester->Spawn({-1, 2, 0});
    ASSERT_TRUE(a && b);
    const engine::Color ca = a->GetComponent<engine::SpriteRenderer>()->color();
    const engine::Color cb = b->GetComponent<engine::SpriteRenderer>()->color();
    EXPECT_NE(ca, engine::Color::white()) << "tinted";
    // Both copies come from the same template, so a difference must come from the tint given at
    // each spawn.
    EXPECT_NE(ca, cb) << "each copy its own colour";
    // The tint varies the colour channels only; the copy has to stay opaque.
    EXPECT_EQ(ca.a, 1);
    EXPECT_EQ(a->transform().rotation(), 0);
    EXPECT_NEAR(a->transform().position().x, 1, 1e-4f);
}

}  // namespace
}  // namespace morvella
