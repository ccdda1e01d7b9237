/*
 * Checks how a falling object is brought to the head's pace by an impulse in the physics step.
 * Prepare loads a scene and gives the crate a known velocity; the fixture's tests then run physics
 * steps and compare the result with a target worked out by hand. The last test does without the
 * fixture: it seeds the shared random generator, loads a scene and compares the offsets with draws
 * of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "chain/MVFallingObject.h"
#include "chain/MVPlayerControlsSystem.h"
#include "chain/MVVelocityAdjuster.h"
#include "chain/MVWorldSettings.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "stage/MVMainSceneUtility.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::Vector2;

// A unit-mass crate without gravity, a head, the controls system with its adjuster holding a
// permanent velocity of (0, -10), and world settings whose extra speed is 2 at every count.
class FallingObjectTest : public ::testing::Test {
protected:
    void SetUp() override { Prepare(); }
    /// Loads the fixture afresh.
    void Prepare() {
        // The reset comes before the flag, count and head are set below, so that they land on
        // fresh state; the head can be looked up only after the load.
        MVRuntimeData::Initialize();
        harness.Load("Falling");
        settings = engine::Assets::Get<MVWorldSettings>("settings/Flat");
        ASSERT_NE(settings, nullptr);
        MVMainSceneUtility::set_stageWorldSettingsSource([this] { return settings; });
        crate = engine::FindObject("Crate")->GetComponent<MVFallingObject>();
        body = crate->rb2d();
        ASSERT_NE(body, nullptr) << "the body is filled in from the crate's object";
        ASSERT_FLOAT_EQ(body->mass(), 1);
        MVRuntimeData::set_CanAdjustFallingVelocity(true);
        // The settings are flat, so 12 characters give the same extra speed of 2 as one would.
        MVRuntimeData::set_ConnectionCount(12);
        MVRuntimeData::set_PlayerObject(engine::FindObject("Head")->GetComponent<MVWorldObject>());
        // Both parts differ from the targets of -7 and -8, so an untouched axis shows as 3 or 4.
        body->set_velocity({3, 4});
    }
    /// Runs frames until `steps` more physics steps have run.
    void StepPhysics(int steps) {
        const long until = engine::Time::fixedStepCount() + steps;
        harness.StepUntil([&] { return engine::Time::fixedStepCount() >= until; });
    }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
    std::shared_ptr<MVWorldSettings> settings;
    MVFallingObject* crate = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(FallingObjectTest, KeepsPaceWithTheHeadAtBasePlusOffsetPlusThePermanentVelocity) {
    ASSERT_FLOAT_EQ(crate->uniqueVelocityOffset(), 1);
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().y, -7) << "2 + 1 + (-10)";
    EXPECT_FLOAT_EQ(body->velocity().x, 3) << "x is left alone";
    EXPECT_FLOAT_EQ(MVFallingObject::adjustmentVector().x, 0);
    EXPECT_FLOAT_EQ(MVFallingObject::adjustmentVector().y, -11)
        << "the impulse: target minus the y velocity of 4";

    // The crate is already at -7, so further impulses must be zero; another -11 in each step would
    // show here.
    StepPhysics(3);
    EXPECT_FLOAT_EQ(body->velocity().y, -7);
    EXPECT_FLOAT_EQ(body->velocity().x, 3);
}

TEST_F(FallingObjectTest, TheImpulseIsNotScaledByMass) {
    // The impulse stays -11, so a mass of 2 halves the change: 4 - 5.5 = -1.5, short of the target
    // of -7.
    body->set_mass(2);
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().y, 4 + (-7 - 4) / 2.0f);
}

TEST_F(FallingObjectTest, WithoutItsOwnOffsetEveryObjectOfAKindFallsAlike) {
    crate->set_useUniqueVelocity(false);
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body->velocity().y, -8);
    EXPECT_FLOAT_EQ(crate->uniqueVelocityOffset(), 1) << "the drawn offset stays stored";
}

TEST_F(FallingObjectTest, LeavesTheObjectToGravityAndContactsWhenSomethingIsMissing) {
    struct Row {
        const char* name;
        std::function<void()> apply;
    };
    // The lambdas read `crate` through `this` when they are applied, so they act on the crate of
    // the latest Prepare.
    const std::vector<Row> rows = {
        {"the object does not keep pace", [this] { crate->set_canAdjustVelocityToPlayer(false); }},
        {"the stage does not let objects keep pace",
         [] { MVRuntimeData::set_CanAdjustFallingVelocity(false); }},
        {"no head", [] { engine::DestroyImmediate(engine::FindObject("Head")); }},
        {"no body", [this] { crate->set_rb2d(nullptr); }},
        {"no controls system", [] { engine::DestroyImmediate(engine::FindObject("Controls")); }},
        {"no velocity adjuster",
         [] {
             engine::DestroyImmediate(engine::FindObject("Controls")->GetComponent<MVVelocityAdjuster>());
         }},
        {"no world settings", [] { MVMainSceneUtility::set_stageWorldSettingsSource({}); }},
    };
    for (const Row& row : rows) {
        // Rows destroy objects or clear settings, so each one needs a fresh scene to have a single
        // thing missing.
        Prepare();
        row.apply();
        harness.log().Clear();
        StepPhysics(5);
        EXPECT_FLOAT_EQ(body->velocity().y, 4) << row.name;
        EXPECT_FLOAT_EQ(body->velocity().x, 3) << row.name;
        EXPECT_TRUE(harness.log().lines().empty()) << row.name << ": nothing is logged per frame";
    }
}

TEST(FallingObjectOffsets, AreDrawnAtWakeInSceneOrderSoALockedStateRepeatsThem) {
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
    auto offsets = [&] {
        // The offsets are drawn while the scene loads, so the seed has to be set before it.
        engine::Random::InitState(20240611);
        harness.Load("Offsets");
        std::vector<float> drawn;
        for (const char* name : {"First", "Plain", "Third"})
            drawn.push_back(
                engine::FindObject(name)->GetComponent<MVFallingObject>()->uniqueVelocityOffset());
        return drawn;
    };
    const std::vector<float> first = offsets();
    EXPECT_EQ(offsets(), first);

    // The same seed is replayed by hand in the order First, Plain, Third. If an object skipped its
    // draw, the later ones would get earlier numbers and the comparison would fail.
    engine::Random::InitState(20240611);
    const float a = engine::Random::Range(-5.0f, 5.0f);
    const float b = engine::Random::Range(-5.0f, 5.0f);
    const float c = engine::Random::Range(10.0f, 20.0f);
    EXPECT_EQ(first, (std::vector<float>{a, b, c})) << "one draw each, the unused offset included";
}

}  // namespace
}  // namespace morvella
