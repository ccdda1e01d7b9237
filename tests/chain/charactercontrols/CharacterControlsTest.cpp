// The character-controls prototype: the attractor's touch, hold, tap and slow motion, and
// the slide controller's push by the time scale and the body's own speed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../ChainTestKit.h"
#include "chain/charactercontrols/CharacterAttracor.h"
#include "core/input/BaseTouchEffect.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::CharacterControls {
namespace {

using chain_test::ChainTest;
using engine::Vector2;

/// Counts what the attractor asks of its effect.
class SpyEffect : public Levels::TouchEffects::BaseTouchEffect {
public:
    int shown = 0, hidden = 0;
    // Holds whichever of Show and Hide was asked for last.
    bool visible = false;
    void Show() override {
        ++shown;
        visible = true;
    }
    void Hide() override {
        ++hidden;
        visible = false;
    }
};

using AttractorSpyEffect = SpyEffect;
// The alias gives the registry the name that the JSON below uses as its component type.
MV_REGISTER_COMPONENT(AttractorSpyEffect);

class CharacterControlsTest : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        // Player control is static state, so it is switched on here instead of being left to
        // whatever ran before.
        MVRuntimeData::set_CanControlPlayer(true);
        character = Spawn("Stick", {0, 10});
        // The character gets one frame to start up before a test touches it.
        harness.Step(1);
    }
    // Builds the attractor with its effect on the same object and its camera as a child, centred
    // on the character's spawn point. It also sets the effect field, so a test has to call this
    // before it reads effect.
    CharacterAttracor* Attractor() {
        auto tpl = std::make_shared<engine::Template>(nlohmann::json::parse(R"({"name": "Attractor",
          "components": [{"type": "CharacterAttracor", "_targetCamera": "Attractor/Eye", "_layer": 4294967295,
                          "_attractForceMode": 1, "_effectController": "Attractor"},
                         {"type": "AttractorSpyEffect"}],
          "children": [{"name": "Eye", "position": [0, 10, -10],
                        "components": [{"type": "Camera", "_orthographicSize": 30}]}]})"));
        auto* a = engine::Instantiate(tpl)->GetComponent<CharacterAttracor>();
        effect = a->sceneObject()->GetComponent<SpyEffect>();
        harness.Step(1);
        return a;
    }
    // Swipe events carry screen positions, while the tests think in world positions.
    Vector2 Screen(Vector2 world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // All three points of the event are the same, so the swipe itself carries no movement.
    SwipeEventData_v2 At(Vector2 world) const { return {Screen(world), Screen(world), Screen(world)}; }

    PeltoCharacter* character = nullptr;
    SpyEffect* effect = nullptr;
};

TEST_F(CharacterControlsTest, ATouchOnNothingPullsNothingAndHidesAtRelease) {
    CharacterAttracor* a = Attractor();
    // The character stands at (0, 10), 20 units away, so nothing is allocated. The effect shows
    // all the same, because it follows the touch and not the catch.
    a->OnBeganSwipe(At({20, 10}));
    EXPECT_EQ(a->allocationNum(), 0);
    EXPECT_TRUE(effect->visible);
    a->OnPressedSwipe(At({20, 10}));
    a->OnEndedSwipe(At({20, 10}));
    // The touch was short, yet no pull continues after release, as there is nothing to pull.
    EXPECT_FALSE(effect->visible) << "hidden at once";
    EXPECT_FALSE(a->isFading());
}

TEST_F(CharacterControlsTest, AHoldPullsEachFrameAndALongOneEndsAtRelease) {
    CharacterAttracor* a = Attractor();
    a->OnBeganSwipe(At({0, 10}));
    ASSERT_GT(a->allocationNum(), 0);
    engine::Rigidbody* body = character->myRb2d();
    for (int i = 0; i < 180; ++i) {  // 3 s
        // Clearing the speed each frame makes the check prove a fresh pull. Without it, speed from
        // an earlier frame would pass too. The check comes before the step, so the hold call has
        // to change the velocity itself.
        body->set_velocity({0, 0});
        a->OnPressedSwipe(At({5, 10}));
        EXPECT_GT(body->velocity().x, 0) << "frame " << i;
        harness.Step(1);
    }
    a->OnEndedSwipe(At({5, 10}));
    EXPECT_FALSE(a->isFading()) << "3 s > 2 s: no after-release pull";
    EXPECT_FALSE(effect->visible);
}

TEST_F(CharacterControlsTest, AShortTapKeepsPullingUntilTwoSecondsHavePassed) {
    CharacterAttracor* a = Attractor();
    a->OnBeganSwipe(At({0, 10}));
    for (int i = 0; i < 30; ++i) {  // 0.5 s
        a->OnPressedSwipe(At({0, 10}));
        harness.Step(1);
    }
    // The finger held at x = 0 but lets go at x = 8, so a pull to the right shows that the release
    // point is the target.
    a->OnEndedSwipe(At({8, 10}));
    EXPECT_TRUE(a->isFading());
    EXPECT_TRUE(effect->visible);
    engine::Rigidbody* body = character->myRb2d();
    body->set_velocity({0, 0});
    // The two seconds count from the start of the touch: 0.5 s held plus 1 s here is 1.5 s, still
    // fading. The next 35 frames bring it to about 2.08 s, just past the end.
    harness.Step(60);
    EXPECT_TRUE(a->isFading());
    EXPECT_GT(body->velocity().x, 0) << "pulled towards the tapped point";
    harness.Step(35);
    EXPECT_FALSE(a->isFading()) << "1.5 s more, then released";
    EXPECT_FALSE(effect->visible);
    // The end of the fade also lets go of the bodies it held.
    EXPECT_EQ(a->allocationNum(), 0);
}

TEST_F(CharacterControlsTest, TheEndOfSlowMotionSwitchesTheAttractorOffForGood) {
    CharacterAttracor* a = Attractor();
    // Entering slow motion raises the power to 100, and leaving brings it back to 50 but disables
    // the attractor as well.
    MVRuntimeEvents::OnEnterSlowmotion().Invoke();
    EXPECT_FLOAT_EQ(a->GetAttractPower(), 100);
    MVRuntimeEvents::OnExitSlowmotion().Invoke();
    EXPECT_FLOAT_EQ(a->GetAttractPower(), 50);
    EXPECT_FALSE(a->enableAttractor());
    // A new touch right on the character doesn't enable it again, so the hold leaves the velocity
    // at 0.
    a->OnBeganSwipe(At({0, 10}));
    character->myRb2d()->set_velocity({0, 0});
    a->OnPressedSwipe(At({5, 10}));
    EXPECT_FLOAT_EQ(character->myRb2d()->velocity().x, 0);
}

TEST_F(CharacterControlsTest, TheSlidePushIsDividedByTheTimeScaleAndFadesWithSpeed) {
    auto tpl = std::make_shared<engine::Template>(nlohmann::json::parse(R"({"name": "Slide",
      "components": [{"type": "ControllerBaseRaycast", "targetCamera": "Slide/Eye", "layer": 4294967295}],
      "children": [{"name": "Eye", "position": [0, 10, -10], "components": [{"type": "Camera", "_orthographicSize": 30}]}]})"));
    auto* slide = engine::Instantiate(tpl)->GetComponent<ControllerBaseRaycast>();
    harness.Step(1);
    // Measures the sideways speed that one slide adds at a given time scale and starting speed.
    // All bodies of the character are reset first, so that no motion from the previous call leaks
    // into the next.
    auto push = [&](float timeScale, float vx) {
        engine::Time::set_timeScale(timeScale);
        float sum = 0;
        character->IterateRb2ds([&](engine::Rigidbody& b) {
            b.set_velocity({vx, 0});
            b.set_angularVelocity(0);
        });
        slide->Slide({{0, 10}, {5, 10}});
        // With gravity off, the slide is the main thing left to change the velocity in the step.
        engine::Physics::set_gravity({0, 0});
        const float before = character->myRb2d()->velocity().x;
        // The real frame is stretched to make up for the time scale, so one fixed step of game
        // time passes either way: at scale 0.1 a fixed step of 0.02 s needs 0.2 s. The lower limit
        // keeps the division away from zero.
        harness.Step(1, engine::Time::fixedDeltaTime() / std::max(timeScale, 0.01f));
        sum = character->myRb2d()->velocity().x - before;
        // The time scale is global, so it goes back to 1 before the next measurement.
        engine::Time::set_timeScale(1);
        return sum;
    };
    const float normal = push(1, 0);
    EXPECT_GT(normal, 0);
    // The physics step is the same; only the force differs.
    const float slow = push(0.1f, 0);
    // Dividing the force by 0.1 makes it ten times as strong over the same physics step.
    EXPECT_NEAR(slow / normal, 10, 0.5f);
    EXPECT_LE(push(1, 100), 0.05f * normal) << "at 100 sideways: no push";
    // Past 100 the push must not grow again.
    EXPECT_LT(push(1, 150) - 0, 0.05f * normal);
}

}  // namespace
}  // namespace morvella::CharacterControls
