// The development scene played through its HUD pad: presses either side of the head, a swipe,
// the mouse and a downward flick; every physics step the head's main body must get the impulse
// that brings it to the target velocity (sideways: direction x max speed x scale while a
// request is pending; downwards: the permanent fall velocity plus the boost).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chain/MVLegacyCharacterMotor.h"
#include "chain/MVVelocityAdjuster.h"
#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "core/settings/MVPlayerControlsSettings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "stage/MVMainSceneUtility.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::TouchPhase;
using engine::Vector2;

struct Sample {
    const PeltoCharacter* head = nullptr;
    Vector2 velocity;
    float mass = 0;
    // At the start of the step: the pending request.
    int direction = 0;
    float scale = 0;
    float maxSpeed = 0;
    // At the end of the step's component calls: the adjuster's target and the boost.
    float permanent = 0;
    float temporary = 0;
    bool boosting = false;
    float boostProgress = 0;
    float boostStrength = 0;
    int count = 0;
};

/// Records the head's main body in every physics step: one made before the scene loads runs
/// before every other component, one made after it after them.
class HeadProbe : public engine::Component {
public:
    std::vector<Sample> seen;

protected:
    void FixedUpdate() override {
        Sample s;
        const MorvellaManager* manager = MorvellaManager::instance();
        s.head = manager ? manager->Underside() : nullptr;
        const engine::Rigidbody* body = s.head ? s.head->rb2d() : nullptr;
        if (body) {
            s.velocity = body->velocity();
            s.mass = body->mass();
        }
        auto* motor = engine::FindFirstObjectOfType<MVLegacyCharacterMotor>();
        auto* adjuster = engine::FindFirstObjectOfType<MVVelocityAdjuster>();
        if (!motor || !adjuster) {
            s.head = nullptr;
            seen.push_back(s);
            return;
        }
        s.direction = motor->horizontalMoveDirection();
        s.scale = motor->horizontalSpeedScale();
        s.maxSpeed = motor->maxHorizontalSpeed();
        s.permanent = adjuster->permanentVelocity().y;
        s.temporary = adjuster->temporaryVelocity().y;
        s.boosting = motor->isBoost();
        s.boostProgress = motor->flickMoveEffectTimer().GetProgress();
        s.boostStrength = motor->flickMoveEffect();
        s.count = MVRuntimeData::ConnectionCount();
        seen.push_back(s);
    }
};

class DevSceneControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        ASSERT_NE(MVGameSettings::main(), nullptr);
        controls = MVGameSettings::main()->playerControlsSettings();
        ASSERT_NE(controls, nullptr);
        before = engine::SceneObject::Create("ProbeBefore")->AddComponent<HeadProbe>();
        harness.Load("ChainDev", engine::LoadSceneMode::Additive);
        after = engine::SceneObject::Create("ProbeAfter")->AddComponent<HeadProbe>();
        harness.Step(30);
        manager = MorvellaManager::instance();
        motor = engine::FindFirstObjectOfType<MVLegacyCharacterMotor>();
        camera = engine::Camera::main();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(motor, nullptr);
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(MVRuntimeData::CanControlPlayer()) << "the scene's in-air flags let the player steer";
        ASSERT_TRUE(MVRuntimeData::CanAdjustFallingVelocity());
    }

    float HeadScreenX() const {
        return camera->WorldToScreenPoint(manager->Underside()->transform().position()).x;
    }

    /// Runs one frame and checks every physics step it ran against the targets.
    void Frame(const std::string& what) {
        const size_t from = after->seen.size();
        harness.Step();
        ASSERT_EQ(before->seen.size(), after->seen.size());
        const std::shared_ptr<MVWorldSettings> world = MVMainSceneUtility::GetWorldSettings();
        ASSERT_NE(world, nullptr);
        for (size_t i = from; i < after->seen.size(); ++i) {
            const Sample& b = before->seen[i];
            const Sample& a = after->seen[i];
            if (!b.head || b.head != a.head) continue;
            ++checkedSteps;
            SCOPED_TRACE(what + ", step " + std::to_string(i));
            const Vector2 impulse = (a.velocity - b.velocity) * b.mass;
            // Sideways.
            const float n = static_cast<float>(b.count);
            if (b.direction != 0) {
                ++steeredSteps;
                EXPECT_NEAR(b.maxSpeed, world->connection2MoveSpeed().Map(n), 1e-4);
                const float target = static_cast<float>(b.direction) * b.maxSpeed * b.scale;
                EXPECT_NEAR(impulse.x, target - b.velocity.x, 2e-3);
                if (b.mass == 1) {
                    EXPECT_NEAR(a.velocity.x, target, 2e-3);
                }
            } else {
                EXPECT_NEAR(impulse.x, 0, 2e-3);
            }
            // Downwards: permanent plus boost.
            EXPECT_NEAR(a.permanent,
                        -world->connection2TargetVelocityCurve().Map(static_cast<float>(a.count)), 1e-3);
            const float boost =
                a.boosting
                    ? -(controls->flickEffectScaleCurveWithTime().Evaluate(a.boostProgress) * a.boostStrength)
                    : 0.0f;
            if (a.boosting) ++boostedSteps;
            EXPECT_NEAR(a.temporary, boost, 1e-3);
            const float targetY = a.permanent + a.temporary;
            EXPECT_NEAR(impulse.y, targetY - b.velocity.y, 2e-3);
            if (b.mass == 1) {
                EXPECT_NEAR(a.velocity.y, targetY, 2e-3);
            }
        }
    }
    /// The request left for the next physics step.
    void ExpectRequest(int direction, float scale, const std::string& what) {
        EXPECT_EQ(motor->horizontalMoveDirection(), direction) << what;
        if (direction != 0) {
            EXPECT_FLOAT_EQ(motor->horizontalSpeedScale(), scale) << what;
        }
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    std::shared_ptr<MVPlayerControlsSettings> controls;
    HeadProbe* before = nullptr;
    HeadProbe* after = nullptr;
    MorvellaManager* manager = nullptr;
    MVLegacyCharacterMotor* motor = nullptr;
    engine::Camera* camera = nullptr;
    int checkedSteps = 0;
    int steeredSteps = 0;
    int boostedSteps = 0;
};

TEST_F(DevSceneControlTest, PressesSwipesTheMouseAndAFlickDriveTheHeadToItsTargets) {
    constexpr float kLeft = 30;
    constexpr float kRight = 510;
    // A held finger on either side of the head.
    for (const float x : {kLeft, kRight}) {
        const int side = x < HeadScreenX() ? -1 : 1;
        const std::string what = side < 0 ? "held left" : "held right";
        engine::InputInjector::Touch(1, TouchPhase::Began, {x, 300});
        Frame(what);
        const engine::SceneObject* effect = engine::FindObject("TouchEffect");
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->activeSelf()) << what << ": the touch effect shows under the finger";
        for (int i = 0; i < 20; ++i) {
            ExpectRequest(side, 1, what);
            engine::InputInjector::Touch(1, TouchPhase::Stationary, {x, 300});
            Frame(what);
        }
        engine::InputInjector::Touch(1, TouchPhase::Ended, {x, 300});
        Frame(what + ", released");
        Frame(what + ", released");
        ExpectRequest(0, 0, what + ", released");
    }

    // A swipe that starts left of the head and crosses to its right.
    engine::InputInjector::Touch(1, TouchPhase::Began, {kLeft, 300});
    Frame("swipe press");
    engine::InputInjector::Touch(1, TouchPhase::Moved, {kLeft, 360});
    Frame("swipe begins");
    ExpectRequest(-1, 1.2f, "swiping left");
    for (int i = 0; i < 12; ++i) {
        engine::InputInjector::Touch(1, TouchPhase::Moved, {kRight, 360.0f + static_cast<float>(i)});
        Frame("swiping right");
        ExpectRequest(1, 1.2f, "swiping right");
    }
    engine::InputInjector::Touch(1, TouchPhase::Ended, {kRight, 372});
    Frame("swipe ends");
    Frame("swipe ended");
    ExpectRequest(0, 0, "after the swipe");

    // The mouse is a pointer too.
    engine::InputInjector::MouseButton(0, true, {kLeft, 500});
    Frame("mouse held left");
    for (int i = 0; i < 10; ++i) {
        ExpectRequest(-1, 1, "mouse held left");
        Frame("mouse held left");
    }
    engine::InputInjector::MouseButton(0, false, {kLeft, 500});
    Frame("mouse released");
    Frame("mouse released");

    // A quick stroke down the screen boosts.
    ASSERT_FALSE(motor->isBoost());
    const float x = HeadScreenX();
    engine::InputInjector::Touch(2, TouchPhase::Began, {x, 800});
    Frame("flick");
    for (int i = 1; i <= 5; ++i) {
        engine::InputInjector::Touch(2, i == 5 ? TouchPhase::Ended : TouchPhase::Moved, {x, 800 - 40.0f * i});
        Frame("flick");
    }
    EXPECT_TRUE(motor->isBoost()) << "a downward flick boosts";
    for (int i = 0; i < 90; ++i) Frame("boosting");

    // With a unit-mass head the velocity after the impulses is the target itself.
    for (int i = 0; i < 5; ++i) {
        if (engine::Rigidbody* body = manager->Underside()->rb2d()) body->set_mass(1);
        motor->MoveRight();
        Frame("unit mass");
    }

    EXPECT_GT(checkedSteps, 150);
    EXPECT_GT(steeredSteps, 60);
    EXPECT_GT(boostedSteps, 60);
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace morvella
