// The stage camera rig: the wall clamp, the weights of the horizontal aim, the damping after a
// join and the base-height and size tweens; the speed lines and the boost they hear.

#include <gtest/gtest.h>

#include "chain/MVLegacyCharacterMotor.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "stage/camera/MorvellaCameraAdjuster.h"
#include "stage/camera/SpeedLineEffect.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Loads the rig's scene afresh for each test and runs one frame before looking it up. Runtime data
// is reset before the load, so a tracking flag set by an earlier test cannot reach the new rig.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        MVRuntimeData::Initialize();
        harness.Load("CameraRig");
        harness.Step(1);
        rig = engine::FindFirstObjectOfType<MorvellaCameraAdjuster>();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use `rig`
        // without checking it.
        ASSERT_NE(rig, nullptr);
    }
    PeltoCharacter* CharacterAt(float x, float y) {
        engine::SceneObject* object =
            engine::Instantiate(engine::Assets::Get<engine::Template>("templates/Character"), {x, y, 0}, 0);
        return object->GetComponent<PeltoCharacter>();
    }
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    MorvellaCameraAdjuster* rig = nullptr;
};

TEST(CameraRigWalls, TheAimStaysOffTheWallsAndAWideViewTakesTheCrossedBounds) {
    struct Case {
        const char* name;
        float x, halfWidth, expected;
    };
    // Walls at +-25, margin 1.
    for (const Case& c :
         {Case{"inside", 3, 10, 3}, Case{"past the right wall", 20, 10, 14},
          Case{"past the left wall", -20, 10, -14}, Case{"wide view, aim right of the low bound", 10, 30, -6},
          Case{"wide view, aim between the crossed bounds", 0, 30, 6},
          Case{"wide view, aim left of the low bound", -10, 30, 6},
          Case{"wide view, aim on the low bound", 6, 30, -6}}) {
        // For half width 10 the bounds are -25 + 1 + 10 = -14 and 14. For 30 they cross: the low
        // one is 6 and the high one -6. The low bound is tested first, so 0 gives 6, while 6 is
        // not below it and falls through to the high bound, -6. Swapping the two tests would
        // change these results.
        EXPECT_FLOAT_EQ(MorvellaCameraAdjuster::ClampBetweenWalls(c.x, c.halfWidth, 25, 1), c.expected)
            << c.name;
    }
}

TEST_F(CameraRigTest, CharactersAboveTheHeadWeighLessUpToMaxYDiff) {
    std::vector<engine::Ref<PeltoCharacter>> one{CharacterAt(7, 0)};
    EXPECT_FLOAT_EQ(rig->WeightedAimX(one), 7) << "a chain of one: the head's x";
    // Head at (0, 0); one at 5 above (weight 0.5), one at 20 above (weight 0), one below (weight 1).
    std::vector<engine::Ref<PeltoCharacter>> chain{CharacterAt(0, 0), CharacterAt(10, 5),
                                                   CharacterAt(100, 20), CharacterAt(-3, -2)};
    // The sum is 0 + 5 + 0 - 3 = 2 over a total weight of 1 + 0.5 + 0 + 1 = 2.5, so the aim is
    // 0.8. The character at x 100 drops out of both sums, and the one below the head counts in
    // full.
    EXPECT_FLOAT_EQ(rig->WeightedAimX(chain), (0 * 1 + 10 * 0.5f + 100 * 0 + -3 * 1) / 2.5f);
}

TEST_F(CameraRigTest, AJoinDampsTheFollowRatesEvenWhenTheSizeStays) {
    ASSERT_NE(rig->cam(), nullptr);
    EXPECT_FLOAT_EQ(rig->cam()->orthographicSize(), 10) << "the initial size";
    // With this flag off a join leaves the camera size alone, which shows that the damping does
    // not depend on a size tween.
    MVRuntimeData::set_IsChangedCameraSizeAtConnection(false);
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    harness.Step(1);
    EXPECT_NEAR(rig->internalFirstLerpPower().x, 1.0f, 0.05f) << "about 0.1 of the rate just after a join";
    harness.Step(30);
    const float halfway = rig->internalFirstLerpPower().x;
    EXPECT_GT(halfway, 2);
    EXPECT_LT(halfway, 9);
    // This join comes 31 steps after the first, with the rate partly recovered. It has to fall
    // back to about 1 and not carry on from there.
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);  // a second join restarts the full length
    harness.Step(1);
    EXPECT_NEAR(rig->internalFirstLerpPower().x, 1.0f, 0.05f);
    // This makes 59 steps since the second join, just short of the full length, and the next three
    // go past it. A damping still timed from the first join would have ended long before.
    harness.Step(58);
    EXPECT_LT(rig->internalFirstLerpPower().x, 10);
    harness.Step(3);
    EXPECT_FLOAT_EQ(rig->internalFirstLerpPower().x, 10) << "back to the configured rate";
    EXPECT_FLOAT_EQ(rig->internalSecondLerpPower().y, 10);
    EXPECT_FLOAT_EQ(rig->cam()->orthographicSize(), 10) << "the size stays";
}

TEST_F(CameraRigTest, TheBaseHeightChangesAtOnceWithoutDelayAndEasesFromTheStartOtherwise) {
    rig->SetCamBaseYPosition(0.3f, 0);
    EXPECT_FLOAT_EQ(rig->camBaseYPosition(), 0.3f);
    // The duration is one second, or about 60 steps. The 30 that follow run without tracking and
    // must not use up any of it.
    rig->SetCamBaseYPosition(0.4f, 1);
    harness.Step(30);
    EXPECT_FLOAT_EQ(rig->camBaseYPosition(), 0.3f) << "the tween ticks only while tracking";
    MVRuntimeData::set_IsTrackingCameraToPlayer(true);
    harness.Step(30);
    // Starting from the current 0.3 would put the halfway point at 0.35, so 0.6 shows that the
    // tween leaves from 0.8 even after the direct change.
    EXPECT_NEAR(rig->camBaseYPosition(), 0.6f, 0.02f) << "halfway from the rig's starting 0.8 to 0.4";
    harness.Step(40);
    EXPECT_NEAR(rig->camBaseYPosition(), 0.4f, 0.01f);
}

TEST_F(CameraRigTest, TheSizeEasesOverItsDuration) {
    rig->SetCameraSize(20, 1);
    harness.Step(30);
    EXPECT_NEAR(rig->cam()->orthographicSize(), 15, 0.3f);
    // With the 30 steps before, this makes 70, past the tween's 60, so the size has settled and
    // does not overshoot.
    harness.Step(40);
    EXPECT_NEAR(rig->cam()->orthographicSize(), 20, 0.05f);
    rig->ResetAdjuster();
    EXPECT_FLOAT_EQ(rig->cam()->orthographicSize(), 10);
}

TEST_F(CameraRigTest, AResetAimsTheFirstAdjusterAtItsInitialPositionNotWhereItStands) {
    // The rig hung under a moved parent: the restored local position lies elsewhere in the
    // world, but the aim is the initial position itself, and an empty chain keeps that aim.
    engine::SceneObject* holder = engine::SceneObject::Create("Holder");
    holder->transform().set_position({5, 3, 0});
    engine::Transform* first = rig->firstAdjuster();
    ASSERT_NE(first, nullptr);
    first->SetParent(&holder->transform());
    rig->ResetAdjuster();
    // Still at the holder's x, since the reset restores the local position and the holder adds its
    // 5. The follow has yet to move it.
    EXPECT_FLOAT_EQ(first->position().x, 5);
    MVRuntimeData::set_IsTrackingCameraToPlayer(true);
    // Long enough for the follow to close the gap from x 5 to 0. If the reset had aimed at the
    // place where the adjuster stands, it would stay at 5.
    harness.Step(120);
    EXPECT_NEAR(first->position().x, 0, 0.01f);
    EXPECT_NEAR(first->position().y, 0, 0.01f);
}

TEST_F(CameraRigTest, TheSpeedLinesSpanTheBottomOfTheViewWithTheirAngleAndDensity) {
    harness.Step(1);
    engine::SceneObject* lines = engine::FindObject("SpeedLines");
    auto* particle = lines->GetComponent<engine::ParticleSystem>();
    // The particle system takes radians while the effect is set in degrees, hence the factor pi /
    // 180.
    EXPECT_FLOAT_EQ(particle->main().startRotation.min, 90 * 0.017453292f);
    EXPECT_FLOAT_EQ(particle->emission().rateOverTime, 7);
    const engine::Camera* cam = rig->cam();
    EXPECT_NEAR(lines->transform().position().x, cam->transform().position().x, 1e-4f);
    EXPECT_NEAR(lines->transform().position().y, cam->transform().position().y - 10, 1e-4f)
        << "the view's bottom";
    // Twice the camera size of 10 times the aspect is the full width of the view. The zero height
    // below makes the emitter a flat line along its bottom edge.
    EXPECT_FLOAT_EQ(particle->shape().scale.x, 2 * 10 * cam->aspect());
    EXPECT_FLOAT_EQ(particle->shape().scale.y, 0);
    // The new density reaches the emitter on the next step, so the check has to wait for one.
    lines->GetComponent<SpeedLineEffect>()->set_density(0);
    harness.Step(1);
    EXPECT_FLOAT_EQ(particle->emission().rateOverTime, 0);
}

TEST(SpeedLinesBoost, OnlyTheLinesTheMotorNamesHearItEvenWhileSwitchedOff) {
    MVRuntimeData::Initialize();
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    harness.Load("BoostLines");
    MVRuntimeData::set_CanControlPlayer(true);
    SpeedLineEffect* named = nullptr;
    SpeedLineEffect* other = nullptr;
    // The `true` includes objects that are switched off, without which the lines named "Lines"
    // would not be found. The choice in brackets picks which of the two pointers to assign.
    for (SpeedLineEffect* lines : engine::FindObjectsOfType<SpeedLineEffect>(true))
        (lines->sceneObject()->name() == "Lines" ? named : other) = lines;
    ASSERT_TRUE(named && other);
    harness.Step();
    EXPECT_FLOAT_EQ(named->density(), 0) << "the motor's start, heard by lines never switched on";
    EXPECT_FLOAT_EQ(other->density(), 7);

    auto* motor = engine::FindObject("Motor")->GetComponent<MVLegacyCharacterMotor>();
    motor->ThrustDown();
    // A frame need not contain a fixed step, so the test waits for the fixed step count to rise by
    // one, with a limit of 8, instead of running a set number of frames.
    const long until = engine::Time::fixedStepCount() + 1;
    harness.StepUntil([&] { return engine::Time::fixedStepCount() >= until; }, 8);
    EXPECT_FLOAT_EQ(named->density(), 5);
    EXPECT_FLOAT_EQ(other->density(), 7) << "lines no motor names";

    named->sceneObject()->SetActive(true);
    harness.Step();
    EXPECT_FLOAT_EQ(named->density(), 5) << "switching on keeps what was heard";
    // This test has no fixture to reset the runtime data, so it undoes its own change to the
    // control flag.
    MVRuntimeData::Initialize();
}

}  // namespace
}  // namespace morvella
