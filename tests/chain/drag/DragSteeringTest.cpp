// The drag controller and the attitude adjuster on a head of the test chain: which finger is
// taken, how each control type turns the pointer into pushes, and the fall speed held.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../ChainTestKit.h"
#include "chain/MVWorld.h"
#include "chain/drag/MorvellaController.h"
#include "core/input/MultiTouchInput.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/ReflectIO.h"

namespace morvella::drag {
namespace {

using chain_test::ChainTest;
using Common::Inputs::MultiTouchInput;
using engine::TouchPhase;
using engine::Vector2;

class DragSteeringTest : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        auto* world = engine::SceneObject::Create("World")->AddComponent<MVWorld>();
        world->set_settings(engine::Assets::Get<MVWorldSettings>("chain/settings/ControlsWorld"));
        // A head of one body, so that each push reads exactly as its velocity.
        auto tpl = std::make_shared<engine::Template>(nlohmann::json::parse(R"({"name": "Head",
          "components": [{"type": "Rigidbody", "_mass": 1, "_angularDrag": 0}, {"type": "BoxCollider"},
                         {"type": "MVWorldObject"}]})"));
        head = engine::Instantiate(tpl, {0, 10, 0}, 0)->GetComponent<MVWorldObject>();
        // The head is registered as the player and released for control before a controller
        // exists, so a controller has something to push from its first frame.
        MVRuntimeData::set_PlayerObject(head);
        MVRuntimeData::set_CanControlPlayer(true);
        harness.Step(1);
    }
    // The fields are read before the first step, so the controller already runs that step with
    // them.
    MorvellaController* Controller(const nlohmann::json& fields) {
        auto* c = engine::SceneObject::Create("Controller")->AddComponent<MorvellaController>();
        engine::ReadContext context("test");
        engine::ReadFields(fields, *c, context);
        harness.Step(1);
        return c;
    }
    float W() const { return static_cast<float>(engine::Screen::width()); }
    float H() const { return static_cast<float>(engine::Screen::height()); }
    /// The head's x velocity after one frame with the mouse at viewport (x, y).
    float FrameAt(float x, float y = 0.5f) {
        // Zeroing the velocity first makes the result the push of this one frame. The mouse button
        // is left as it is, so the caller must have pressed it.
        head->rb2d()->set_velocity({0, 0});
        harness.MouseMove({x * W(), y * H()});
        harness.Step(1);
        return head->rb2d()->velocity().x;
    }

    MVWorldObject* head = nullptr;
};

TEST_F(DragSteeringTest, EachControlTypeAndItsThresholds) {
    struct Row {
        const char* name;
        int type;
        float from, to;  // viewport x of the last two frames
        int push;        // -1 left, 0 none, +1 right
    };
    // The button goes down at `from` and the push is read at `to`. Type 0 looks at the movement
    // between the two: 1 % is too little, 2 % is enough. Type 2 looks at the side of the screen,
    // and exactly 0.5 counts as left. Type 1 looks at the side of the head.
    const Row rows[] = {
        {"mouse delta still", 0, 0.5f, 0.5f, 0},       {"mouse delta 1 % right", 0, 0.5f, 0.51f, 0},
        {"mouse delta 2 % right", 0, 0.5f, 0.52f, 1},  {"mouse delta 2 % left", 0, 0.5f, 0.48f, -1},
        {"centre exactly", 2, 0.3f, 0.5f, -1},         {"right of the centre", 2, 0.3f, 0.6f, 1},
        {"left of the centre", 2, 0.7f, 0.2f, -1},     {"by the head, on it", 1, 0.5f, 0.5f, 0},
        {"by the head, 2 % right", 1, 0.5f, 0.52f, 1}, {"by the head, 2 % left", 1, 0.5f, 0.48f, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        head->rb2d()->set_velocity({0, 0});
        const float headX = camera->WorldToViewportPoint(head->transform().position()).x;
        // The type 1 rows are written as if the head stood at viewport 0.5; the shift moves them
        // to where it is now. With the head at 0.6, the pointer for 0.52 goes to 0.62, still 2 %
        // to its right.
        const float shift = row.type == 1 ? headX - 0.5f : 0;
        MorvellaController* c = Controller({{"controlType", row.type}, {"maxHorizontalVelocity", 8}});
        harness.MouseMove({(row.from + shift) * W(), 0.5f * H()});
        harness.MouseButton(0, true, {(row.from + shift) * W(), 0.5f * H()});
        harness.Step(1);
        head->rb2d()->set_velocity({0, 0});
        const float vx = FrameAt(row.to + shift);
        if (row.push == 0)
            EXPECT_FLOAT_EQ(vx, 0);
        else
            EXPECT_NEAR(vx, 8.0f * row.push, 1e-3f);
        // The button is released and a frame run before the controller goes, so the next row
        // starts with no finger held and no second controller pushing the same head.
        harness.MouseButton(0, false, {0, 0});
        harness.Step(1);
        engine::DestroyImmediate(c->sceneObject());
    }
}

// The button stays down and x stays at 0.9, so only y differs between the frames. The first one
// shows that there is a push to lose; the others show that the band counts during the drag, not
// just at the press.
TEST_F(DragSteeringTest, OutsideTheYBandTheFingerSteersNot) {
    Controller({{"controlType", 2}, {"controlYRange", {{"min", 0.2}, {"max", 0.8}}}});
    harness.MouseButton(0, true, {0.9f * W(), 0.5f * H()});
    harness.Step(1);
    EXPECT_GT(FrameAt(0.9f, 0.5f), 0);
    EXPECT_FLOAT_EQ(FrameAt(0.9f, 0.9f), 0);
    EXPECT_FLOAT_EQ(FrameAt(0.9f, 0.1f), 0);
}

TEST_F(DragSteeringTest, FingersTakenOnlyInsideTheRectFreedWhenCancelledOrDestroyed) {
    engine::Input::set_simulateTouchWithMouse(false);
    ASSERT_FALSE(engine::Input::touchSupported());
    // Touch support on for the finger paths.
    engine::Input::set_simulateTouchWithMouse(true);
    ASSERT_TRUE(engine::Input::touchSupported());
    MorvellaController* c = Controller(
        {{"controlType", 2}, {"_detectionRect", {{"x", 0}, {"y", 0}, {"width", 1}, {"height", 0.5}}}});
    // Begun above the rect: never taken, even when it moves into it.
    harness.Touch(3, TouchPhase::Began, {0.9f * W(), 0.8f * H()});
    harness.Step(1);
    harness.Touch(3, TouchPhase::Moved, {0.9f * W(), 0.2f * H()});
    harness.Step(1);
    EXPECT_EQ(c->targetFingerID(), -1);
    harness.Touch(3, TouchPhase::Ended, {0.9f * W(), 0.2f * H()});
    harness.Step(1);

    harness.Touch(4, TouchPhase::Began, {0.9f * W(), 0.2f * H()});
    harness.Step(1);
    // Kept in a local because targetFingerID() returns to -1 once the finger is let go, and the
    // later busy check needs the old id.
    const int finger = c->targetFingerID();
    ASSERT_GE(finger, 0);
    EXPECT_TRUE(MultiTouchInput::CheckBusy(finger));
    head->rb2d()->set_velocity({0, 0});
    harness.Touch(4, TouchPhase::Stationary, {0.9f * W(), 0.2f * H()});
    harness.Step(1);
    EXPECT_GT(head->rb2d()->velocity().x, 0);
    harness.Touch(4, TouchPhase::Canceled, {0.9f * W(), 0.2f * H()});
    harness.Step(1);
    EXPECT_EQ(c->targetFingerID(), -1) << "a cancelled finger is let go";
    EXPECT_FALSE(MultiTouchInput::CheckBusy(finger));

    harness.Touch(5, TouchPhase::Began, {0.1f * W(), 0.2f * H()});
    harness.Step(1);
    const int held = c->targetFingerID();
    ASSERT_GE(held, 0);
    engine::DestroyImmediate(c->sceneObject());
    EXPECT_FALSE(MultiTouchInput::CheckBusy(held)) << "destroyed: the finger is free";
    engine::Input::set_simulateTouchWithMouse(false);
}

TEST_F(DragSteeringTest, AJoinSetsTheSidewaysSpeed) {
    MorvellaController* c = Controller({});
    // The count is set before the event because the handler reads it: (11 - 1) / (21 - 1) = 0.5,
    // and 6 + 0.5 * 10 = 11.
    MVRuntimeData::set_ConnectionCount(11);
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    EXPECT_FLOAT_EQ(c->maxHorizontalVelocity(), 11) << "6 to 16 over 1 to 21";
}

TEST_F(DragSteeringTest, TheAdjusterHoldsTheFallSpeedOfTheChainLength) {
    engine::Physics::set_gravity({0, -9.81f});
    MVRuntimeData::set_CanAdjustPosition(true);
    MVRuntimeData::set_CanAdjustFallingVelocity(true);
    auto* adjuster = engine::SceneObject::Create("Adjuster")->AddComponent<PlayerAttitudeAdjuster>();
    engine::Rigidbody* body = head->rb2d();
    // One step after the impulse: gravity and the body's drag act on the target.
    auto afterStep = [body](float target) {
        const float dt = 1.0f / 60;
        // With a gravity scale of 1 and no drag, a target of 0 reads about -0.16 after the step,
        // and -30 reads about -30.16.
        return (target - 9.81f * body->gravityScale() * dt) / (1 + dt * body->linearDrag());
    };
    // Falling freely without drag, the head would reach about -4.9 in 30 steps, so a speed close
    // to zero shows that it is held.
    harness.Step(30);
    EXPECT_NEAR(body->velocity().y, afterStep(0), 1e-3f) << "target 0 before the first join";
    MVRuntimeData::set_ConnectionCount(21);
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    EXPECT_FLOAT_EQ(adjuster->targetSpeed(), -30);
    harness.Step(10);
    EXPECT_NEAR(body->velocity().y, afterStep(-30), 1e-3f);
    MVRuntimeData::set_CanAdjustFallingVelocity(false);
    const float held = body->velocity().y;
    harness.Step(10);
    // Ten steps of 1/60 s add about -1.64. Unlike afterStep, this sum counts on a gravity scale of
    // 1 and no linear drag.
    EXPECT_NEAR(body->velocity().y, held - 9.81f * 10 / 60, 1e-3f) << "off: gravity alone";
}

}  // namespace
}  // namespace morvella::drag
