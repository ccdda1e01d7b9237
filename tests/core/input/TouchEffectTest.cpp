/*
 * Checks that a touch effect emits and scales when shown, stays visible after Hide until its
 * particles are gone, and doesn't appear when the player has switched the option off. The fixture
 * builds an effect by hand and brings it to the hidden state before each test. A separate test
 * loads the game's own template and checks the values it ships with.
 */
#include <gtest/gtest.h>

#include "../save/SaveTestSupport.h"
#include "core/input/TouchEffect.h"
#include "core/save/SaveDataStream.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

using Levels::TouchEffects::TouchEffect;

class TouchEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* cameraObject = engine::SceneObject::Create("Camera");
        cameraObject->set_tag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->set_orthographicSize(10);

        object = engine::SceneObject::Create("Effect");
        particles = object->AddComponent<engine::ParticleSystem>();
        // Each particle lives half a second, so a hidden effect runs empty soon after emission
        // stops.
        particles->main().startLifetime = {0.5f, 0.5f};
        particles->emission().rateOverTime = 60;
        effect = object->AddComponent<TouchEffect>();
        engine::ReadContext context("touch effect");
        engine::ReadFields(nlohmann::json::parse(R"({"_enableScalingWithCameraSize": true,
            "_scalingCurve": {"range": {"min": 5, "max": 15}, "curve": {"keys": [[0, 1], [1, 3]]}}})"),
                           *effect, context);
        // The effect gets one frame before it is hidden, and the tests start only once it is
        // inactive.
        harness.Step(1);
        effect->Hide();
        harness.StepUntil([&] { return !object->activeSelf(); });
    }
    // Declared before the harness, so it is created first and destroyed last: the sandbox is in
    // place for the harness's whole life.
    SaveSandbox sandbox;
    Harness harness;
    engine::Camera* camera = nullptr;
    engine::SceneObject* object = nullptr;
    engine::ParticleSystem* particles = nullptr;
    TouchEffect* effect = nullptr;
};

TEST_F(TouchEffectTest, ShowEmitsAndScalesAndHideLetsTheParticlesPlayOut) {
    ASSERT_FALSE(object->activeSelf()) << "hidden once nothing is left";
    effect->Show();
    harness.Step(10);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_GT(particles->particleCount(), 0);
    // Size 10 in the range 5 to 15 gives (10 - 5) / (15 - 5) = 0.5, and half way between the keys
    // 1 and 3 is 2.
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f) << "size 10 is half way along the curve";

    effect->Hide();
    harness.Step(1);
    EXPECT_TRUE(object->activeSelf()) << "visible while particles are left";
    EXPECT_GT(particles->particleCount(), 0);
    // The limit of 120 frames makes an effect that never empties fail here.
    EXPECT_TRUE(harness.StepUntil([&] { return !object->activeSelf(); }, 120));
}

TEST_F(TouchEffectTest, WithTheOptionOffShowLeavesItHidden) {
    // The option is changed after the effect has been set up, so a value remembered from then
    // would fail this test.
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_enableTouchEffect(false);
    effect->Show();
    harness.Step(5);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(particles->particleCount(), 0);
}

TEST(TouchEffectTemplateTest, TheGameTemplateIsAHiddenEffectWithShortLivedParticlesAndEmissionOff) {
    SaveSandbox sandbox;
    // The harness must exist before the template is fetched, as it sets the asset folder.
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS});
    auto source = engine::Assets::Get<engine::Template>("templates/input/TouchEffect");
    ASSERT_NE(source, nullptr);
    engine::SceneObject* object = engine::Instantiate(source);
    EXPECT_FALSE(object->activeSelf());
    ASSERT_NE(object->GetComponent<TouchEffect>(), nullptr);
    auto* particles = object->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->emission().enabled);
    EXPECT_LE(particles->main().startLifetime.max, 1.0f);
    // Checked last, so that warnings from loading and creating the template count too.
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace morvella::testing
