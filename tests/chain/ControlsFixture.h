#pragma once
// A stage in miniature for the player's controls: a 540 x 960 screen seen by a camera 100
// pixels to the world unit (screen 270,480 is the world origin), a full-screen HUD pad with
// the three pointer observers, a chain of one unit-mass head at the origin without gravity,
// the controls system with its adjuster, the motor with its control system, speed lines and
// the flick effect (the motor before the adjuster, so a boost step shows in the same step).
// World settings: fall speed 10 and sideways speed 6 for one character
// (+1 and +0.5 per character). Velocity probes record the head's velocity at the start and at
// the end of every physics step's component calls, so their difference is the impulse the
// head got in that step.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chain/FlickEffect.h"
#include "chain/MVLegacyCharacterControlSystem.h"
#include "chain/MVLegacyCharacterMotor.h"
#include "chain/MVVelocityAdjuster.h"
#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "stage/MVMainSceneUtility.h"
#include "stage/camera/SpeedLineEffect.h"
#include "support/Harness.h"

namespace morvella::controlstest {

using engine::TouchPhase;
using engine::Vector2;

/// Records a body's velocity in every physics step. The scene's "Before" object, first in
/// the file, holds one whose calls come before every other component's.
class VelocityProbe : public engine::Component {
public:
    engine::Rigidbody* body = nullptr;
    std::vector<Vector2> seen;

protected:
    void FixedUpdate() override {
        if (body) seen.push_back(body->velocity());
    }
};

/// Controls settings with the given boost strength, length and cool-down at every count, a
/// boost that weakens linearly from 1 to 0 over its length, and scales 1 and 1.2.
inline std::shared_ptr<MVGameSettings> MakeGameSettings(float strength, float length, float coolDown) {
    auto flat = [](float v) {
        return nlohmann::json{{"range", {{"min", 1}, {"max", 200}}},
                              {"curve", {{"keys", {{0, v}, {1, v}}}, {"tangents", "linear"}}}};
    };
    const nlohmann::json json = {
        {"_playerControlsSettings",
         {{"type", "MVPlayerControlsSettings"},
          {"_connectionWithFlickEffect", flat(strength)},
          {"_flickEffectScaleCurveWithTime", {{"keys", {{0, 1}, {1, 0}}}, {"tangents", "linear"}}},
          {"_connectionWithFlickEffectTime", flat(length)},
          {"_connectionWithFlickCoolTime", flat(coolDown)},
          {"_horizontalSpeedScaleOnTouch", 1},
          {"_horizontalSpeedScaleOnSwipe", 1.2}}}};
    auto game = std::make_shared<MVGameSettings>();
    engine::ReadContext context("controls test");
    EXPECT_TRUE(engine::ReadFields(json, *game, context));
    context.ResolveDeferred();
    return game;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { Prepare(10, 4, 5); }

    /// Loads the scene afresh with the given boost values and runs its first frame.
    void Prepare(float strength, float length, float coolDown) {
        MVRuntimeData::Initialize();
        MVGameSettings::set_main(MakeGameSettings(strength, length, coolDown));
        world = engine::Assets::Get<MVWorldSettings>("settings/ControlsWorld");
        ASSERT_NE(world, nullptr);
        MVMainSceneUtility::set_stageWorldSettingsSource([this] { return world; });
        harness.Load("Controls");
        before = engine::FindObject("Before")->GetComponent<VelocityProbe>();
        MVRuntimeData::set_CanControlPlayer(true);
        MVRuntimeData::set_CanAdjustFallingVelocity(true);
        harness.Step();
        manager = MorvellaManager::instance();
        motor = engine::FindObject("Motor")->GetComponent<MVLegacyCharacterMotor>();
        controls = engine::FindObject("Motor")->GetComponent<MVLegacyCharacterControlSystem>();
        adjuster = engine::FindObject("Controls")->GetComponent<MVVelocityAdjuster>();
        flick = engine::FindObject("Flick")->GetComponent<FlickEffect>();
        lines = engine::FindObject("SpeedLines")->GetComponent<SpeedLineEffect>();
        head = engine::FindObject("Head")->GetComponent<PeltoCharacter>();
        body = head->rb2d();
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(manager->Underside(), head) << "the first character is the head";
        ASSERT_FLOAT_EQ(body->mass(), 1);
        after = engine::SceneObject::Create("After")->AddComponent<VelocityProbe>();
        before->body = after->body = body;
        before->seen.clear();
    }

    /// Runs frames until `steps` more physics steps have run.
    void StepPhysics(int steps) {
        const long until = engine::Time::fixedStepCount() + steps;
        harness.StepUntil([&] { return engine::Time::fixedStepCount() >= until; }, steps * 4 + 4);
    }
    /// The impulse the head got in each physics step recorded so far (unit mass).
    std::vector<Vector2> Impulses() const {
        std::vector<Vector2> out;
        for (size_t i = 0; i < after->seen.size() && i < before->seen.size(); ++i)
            out.push_back(after->seen[i] - before->seen[i]);
        return out;
    }
    void ClearProbes() {
        before->seen.clear();
        after->seen.clear();
    }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
    std::shared_ptr<MVWorldSettings> world;
    MorvellaManager* manager = nullptr;
    MVLegacyCharacterMotor* motor = nullptr;
    MVLegacyCharacterControlSystem* controls = nullptr;
    MVVelocityAdjuster* adjuster = nullptr;
    FlickEffect* flick = nullptr;
    SpeedLineEffect* lines = nullptr;
    PeltoCharacter* head = nullptr;
    engine::Rigidbody* body = nullptr;
    VelocityProbe* before = nullptr;
    VelocityProbe* after = nullptr;
};

}  // namespace morvella::controlstest
