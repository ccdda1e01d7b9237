// The scene-placed parts that run on their own: the corner-pinned object, the sideways sway,
// the relative fall, the follower camera, the older zooming camera, the image copied through
// a material and the older speed lines.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "chain/MVWorldObject.h"
#include "chain/MVWorldSettings.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "stage/CameraAdjuster.h"
#include "stage/MVMainSceneUtility.h"
#include "stage/scenery/CameraLocalObject.h"
#include "stage/scenery/CameraRenderTexture.h"
#include "stage/scenery/HorizontalSinMove.h"
#include "stage/scenery/OlderSpeedLineEffect.h"
#include "stage/scenery/RelativeVelocityAdjuster.h"
#include "stage/scenery/StageCameraController.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Builds an object tree from inline JSON. Strings such as "Rig/Eye" in the tests are paths to
// objects in that same tree. The pointer returned does not own the object; tests that need it gone
// call DestroyImmediate.
engine::SceneObject* Make(const char* json) {
    return engine::Instantiate(std::make_shared<engine::Template>(nlohmann::json::parse(json)));
}

// Counts physics steps and not frames, since one frame may run none or several of them. The target
// is fixed before stepping, so the call waits for that many further steps from wherever the clock
// stands.
void StepPhysics(testing::Harness& harness, int steps) {
    const long until = engine::Time::fixedStepCount() + steps;
    harness.StepUntil([&] { return engine::Time::fixedStepCount() >= until; });
}

// A square view: the main camera at the origin, size 5, aspect 1.
class SquareViewTest : public ::testing::Test {
protected:
    // Gravity is off so that a body's velocity changes only through the component under test. With
    // half height 5 and aspect 1, the view runs from -5 to 5 on both axes, and the expected
    // numbers below are worked out from that.
    void SetUp() override {
        engine::Physics::set_gravity({0, 0});
        SceneObject* eye = SceneObject::Create("MainCamera");
        eye->set_tag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
        camera->set_orthographicSize(5);
        ASSERT_FLOAT_EQ(camera->aspect(), 1);
    }

    // Equal width and height give the aspect of 1 that SetUp asserts. As a member it is built
    // before SetUp runs, so the engine is ready when the camera is created.
    testing::Harness harness{{.screenWidth = 400, .screenHeight = 400, .drawEvery = 0}};
    engine::Camera* camera = nullptr;
};

// A corner alignment places the object at that corner of the view plus its local position. The
// other alignments tested ignore the view and use the local position alone.
TEST_F(SquareViewTest, CameraLocalObjectsPinToCornersAndOthersToTheOrigin) {
    using Levels::SpriteAlignment;
    struct Case {
        const char* name;
        SpriteAlignment alignment;
        float rotation;
        Vector3 expected;
    };
    // The top left corner is (-5, 5), so an offset of (1, -1) gives (-4, 4). In the last row the
    // object is turned by 90 degrees, which turns the offset into (1, 1) and gives (-4, 6): the
    // offset is applied in the object's own axes.
    const Case cases[] = {
        {"top left", SpriteAlignment::TopLeft, 0, {-4, 4, 0}},
        {"top right", SpriteAlignment::TopRight, 0, {6, 4, 0}},
        {"bottom left", SpriteAlignment::BottomLeft, 0, {-4, -6, 0}},
        {"bottom right", SpriteAlignment::BottomRight, 0, {6, -6, 0}},
        {"centre: the world origin, not the view's", SpriteAlignment::Center, 0, {1, -1, 0}},
        {"top centre", SpriteAlignment::TopCenter, 0, {1, -1, 0}},
        {"custom", SpriteAlignment::Custom, 0, {1, -1, 0}},
        {"turned a quarter", SpriteAlignment::TopLeft, 90, {-4, 6, 0}},
    };
    camera->transform().set_position({0, 0, -10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create("Pinned");
        o->transform().set_rotation(c.rotation);
        auto* pinned = o->AddComponent<Levels::CameraLocalObject>();
        pinned->alignment = c.alignment;
        pinned->localPosition = {1, -1, 0};
        StepPhysics(harness, 1);
        // The parent camera was not assigned, so the component has to find it for itself before it
        // can place anything.
        EXPECT_EQ(pinned->parentCamera(), camera) << "the main camera, taken at the first frame";
        const Vector3 p = o->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        engine::DestroyImmediate(o);
    }
    EXPECT_TRUE(harness.log().Contains("takes the main camera 'MainCamera'"));

    // It follows the view as the camera moves.
    SceneObject* o = SceneObject::Create("Sign");
    auto* sign = o->AddComponent<Levels::CameraLocalObject>();
    sign->alignment = SpriteAlignment::BottomRight;
    StepPhysics(harness, 1);
    // The bottom right corner is now (10 + 5, -100 - 5). No local position was set, so the object
    // sits exactly on the corner.
    camera->transform().set_position({10, -100, -10});
    StepPhysics(harness, 1);
    EXPECT_NEAR(o->transform().position().x, 15, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, -105, 1e-4f);

    // Without any camera it stays where it is.
    engine::DestroyImmediate(camera->sceneObject());
    // Created after the camera is gone, so it has no earlier camera to fall back on. A corner
    // alignment is used because that is the kind that needs a view.
    SceneObject* lost = SceneObject::Create("Lost");
    lost->transform().set_position({3, 3, 0});
    lost->AddComponent<Levels::CameraLocalObject>()->alignment = SpriteAlignment::TopLeft;
    StepPhysics(harness, 2);
    EXPECT_EQ(lost->transform().position(), Vector3(3, 3, 0));
}

// Each step advances the clock, takes the sine as a target speed and pushes the body by a share of
// the gap between target and current speed. The two rows differ in how the push becomes a velocity
// change.
TEST_F(SquareViewTest, HorizontalSinMovePullsTheSpeedTowardTheSineEachStep) {
    struct Case {
        const char* name;
        const char* modeAndFactor;
        float gain;  // velocity change per unit of (target - speed) in one step
    };
    const float dt = engine::Time::fixedDeltaTime();
    // A force acts for one step on a mass of 1, so the gap is multiplied by 50 * dt. An impulse
    // changes the velocity directly, so its gain is the factor itself, 0.5. The text is spliced in
    // after "_forceMode": and therefore carries the mode number and the next property together.
    const Case cases[] = {{"force", "0, \"_speedFactor\": 50", 50 * dt},
                          {"impulse", "1, \"_speedFactor\": 0.5", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Automatic mass is switched off and the mass fixed at 1, since the expected gains hold
        // for that mass alone.
        SceneObject* o = Make((std::string(R"({"name": "Bird", "components": [
            {"type": "Rigidbody", "_gravityScale": 0, "_useAutoMass": false, "_mass": 1},
            {"type": "HorizontalSinMove", "_rb2d": "Bird", "_amplitude": 2, "_forceMode": )") +
                               c.modeAndFactor + "}]}")
                                  .c_str());
        auto* sway = o->GetComponent<Levels::Moves::HorizontalSinMove>();
        auto* body = o->GetComponent<engine::Rigidbody>();
        StepPhysics(harness, 1);
        // The clock starts at 0.5, where sin(0.5 * pi) is 1 and the sway is at its peak. The sine
        // is taken after the clock has advanced, so the first target is slightly below the
        // amplitude of 2.
        const float t1 = 0.5f + dt;
        EXPECT_NEAR(sway->timePosition(), t1, 1e-6f) << "from the start position, one step on";
        const float target1 = std::sin(t1 * 3.1415927f) * 2;
        const float v1 = target1 * c.gain;
        EXPECT_NEAR(body->velocity().x, v1, 1e-3f);
        EXPECT_EQ(body->velocity().y, 0);
        StepPhysics(harness, 1);
        const float t2 = t1 + dt;
        // The second push starts from v1, not from rest. With the impulse gain of 0.5 and a small
        // dt, the speed goes to about 1 and then to about 1.5, halving the gap to 2 each time.
        EXPECT_NEAR(body->velocity().x, v1 + (std::sin(t2 * 3.1415927f) * 2 - v1) * c.gain, 1e-3f);
        engine::DestroyImmediate(o);
    }

    SceneObject* still = Make(R"({"name": "Still", "components": [{"type": "HorizontalSinMove"}]})");
    StepPhysics(harness, 3);
    EXPECT_FLOAT_EQ(still->GetComponent<Levels::Moves::HorizontalSinMove>()->timePosition(), 0.5f)
        << "without a body the step does nothing, not even the clock";
}

// Follows the position through an eased step that hits the distance limit, one that does not, and
// the case where the focus is taken away.
TEST_F(SquareViewTest, TheFollowerEasesTowardItsAimWithinTheDistanceLimit) {
    // The aim is the focus at y -10 plus the offset of -2, so -12. Update type 2 is the physics
    // phase, as the check below confirms, so StepPhysics drives the follower.
    SceneObject* rig = Make(R"({"name": "Rig", "components": [{"type": "StageCameraController",
        "_camera": "Rig/Eye", "_focusTransform": "Rig/Focus", "_focusOffset": [0, -2], "_intrpStrength": 4,
        "_distanceLimit": 3, "_updateType": 2}],
        "children": [{"name": "Eye", "components": [{"type": "Camera"}]}, {"name": "Focus", "position": [0, -10]}]})");
    auto* follower = rig->GetComponent<Levels::StageCameraController>();
    // The fixture's pointer is redirected to the rig's own camera; the one made in SetUp stays in
    // the scene but is not looked at again here.
    camera = rig->transform().Find("Eye")->sceneObject()->GetComponent<engine::Camera>();
    ASSERT_EQ(follower->camera(), camera);
    EXPECT_EQ(follower->updateType(), Levels::StageCameraController::UpdateType::Fixed);

    // The share of the remaining way covered in one step: strength times step length.
    const float s = 4 * engine::Time::fixedDeltaTime();
    // From the origin toward (0, -12): s of the way, then held within 3 of the aim.
    auto next = [&](float fromY) {
        // First the ease, then the limit. From 0 the eased point is still about 12 * (1 - s) away,
        // more than 3, so it is pulled in to about -9. From -9 the eased point is within the limit
        // and is kept as it is.
        const float y = fromY + (-12 - fromY) * s;
        // The small addition keeps the division valid when the point is exactly on the aim.
        const float m = std::fabs(y + 12) + 0.001f;
        return -12 + (y + 12) * std::min(m, 3.0f) / m;
    };
    StepPhysics(harness, 1);
    const float y1 = next(0);
    EXPECT_NEAR(camera->transform().position().y, y1, 1e-4f);
    EXPECT_NEAR(follower->targetPosition().y, -12, 1e-5f);
    StepPhysics(harness, 1);
    // This step starts inside the limit, so it tests the easing without the clamp that decided y1.
    const float y2 = next(y1);
    EXPECT_NEAR(camera->transform().position().y, y2, 1e-4f);

    // Without a focus it keeps easing from its last recorded place: the same point each step.
    follower->set_focusTrans(nullptr);
    StepPhysics(harness, 1);
    const float y3 = camera->transform().position().y;
    // The expected value is next(y1), the same as y2, and not next(y2). Without a focus the start
    // point is no longer recorded, so each step repeats the last move and the camera appears to
    // stand still.
    EXPECT_NEAR(y3, next(y1), 1e-4f);
    StepPhysics(harness, 2);
    EXPECT_NEAR(camera->transform().position().y, y3, 1e-6f);

    // In another phase the physics step leaves it alone; its public step still moves it.
    SceneObject* other = Make(R"({"name": "Other", "components": [{"type": "StageCameraController",
        "_camera": "Other/Eye", "_focusTransform": "Other/Focus", "_intrpStrength": 1000, "_distanceLimit": 100,
        "_updateType": 1}],
        "children": [{"name": "Eye", "components": [{"type": "Camera"}]}, {"name": "Focus", "position": [0, -10]}]})");
    auto* late = other->GetComponent<Levels::StageCameraController>();
    engine::Camera* eye = late->camera();
    eye->transform().set_position({0, 0, 0});
    late->set_intrpStrength(0);
    late->set_distanceLimit(100);
    // Called directly, so the move does not depend on the phase the component is set to. A
    // strength of 0 would give a share of 0, yet the camera still moves by 0.001 of 10 units, to
    // -0.01.
    late->UpdatePosition();
    EXPECT_NEAR(eye->transform().position().y, -10 * 0.001f, 1e-4f)
        << "the smallest step is 0.001 of the way";
    late->set_intrpStrength(1000);
    // The camera lands on the aim and not past it, which shows that a very large strength still
    // covers no more than the whole way.
    late->UpdatePosition();
    EXPECT_NEAR(eye->transform().position().y, -10, 1e-3f) << "a strong pull reaches the aim at once";
}

// When a kinematic body is assigned, the same easing result goes to the body. A camera meant to
// follow it would have to be attached to it; here it is a sibling, so the two can be told apart.
TEST_F(SquareViewTest, TheFollowerMovesItsKinematicBodyInstead) {
    SceneObject* rig = Make(R"({"name": "Rig", "children": [
        {"name": "Eye", "components": [{"type": "Camera"}]}, {"name": "Focus", "position": [6, 0]},
        {"name": "Body", "components": [{"type": "Rigidbody", "_bodyType": 1}]}],
        "components": [{"type": "StageCameraController", "_camera": "Rig/Eye", "_focusTransform": "Rig/Focus",
        "_intrpStrength": 1000, "_distanceLimit": 100, "_updateType": 2, "_kinematicBody": "Rig/Body"}]})");
    // The strength is high enough to reach the focus at x 6 at once, and the extra steps leave the
    // physics time to carry out the body's move.
    StepPhysics(harness, 3);
    EXPECT_EQ(rig->transform().Find("Eye")->position().x, 0) << "the camera itself is not written";
    EXPECT_NEAR(rig->transform().Find("Body")->position().x, 6, 1e-3f);
}

// The zoom starts by itself, without a call. Frames of 0.25 s make four steps one second.
TEST_F(SquareViewTest, CameraAdjusterZoomsToTheSmallestSizeOverTwoSecondsAtStart) {
    SceneObject* eye = Make(R"({"name": "Eye", "components": [{"type": "Camera", "_orthographicSize": 4},
        {"type": "CameraAdjuster"}]})");
    auto* zoomed = eye->GetComponent<engine::Camera>();
    harness.Step(4, 0.25);
    // Going from 4 to 10, the middle is 7. An ease that is symmetric in and out passes through the
    // middle at half time, just as a linear one would.
    EXPECT_NEAR(zoomed->orthographicSize(), 7, 1e-3f) << "half way after 1 s, eased in and out";
    harness.Step(4, 0.25);
    EXPECT_NEAR(zoomed->orthographicSize(), 10, 1e-3f) << "lerp(10, 40, 0) after 2 s";
    auto* adjuster = eye->GetComponent<CameraAdjuster>();
    // The first argument is the zoom level and the second the duration in seconds. Level 2 lies
    // beyond the range and is held at 1, so lerp(10, 40, 1) gives 40 once the second has passed.
    adjuster->ChangeZoomLevel(2, 1);
    harness.Step(4, 0.25);
    EXPECT_NEAR(zoomed->orthographicSize(), 40, 1e-3f) << "t is clamped to 1";
}

// The scene has nothing to draw, so the pixel read at the centre is the background after the
// effect has run.
TEST_F(SquareViewTest, TheRenderTextureEffectCopiesThroughItsMaterial) {
    // White times the tint is the tint itself, so the expected pixel can be read off the material:
    // 255, about 128 and 0.
    camera->set_backgroundColor({1, 1, 1, 1});
    auto tint = std::make_shared<engine::Material>();
    tint->set_color({1, 0.5f, 0, 1});
    auto* effect = camera->sceneObject()->AddComponent<CameraRenderTexture>();
    effect->Mat = tint;
    harness.Step(1);
    const engine::Color32 tinted = harness.PixelAt(200, 200);
    EXPECT_EQ(tinted.r, 255);
    EXPECT_NEAR(tinted.g, 128, 2);
    EXPECT_EQ(tinted.b, 0);

    // The same component stays in place, so this also shows that the material is read anew and may
    // be removed while running.
    effect->Mat = nullptr;
    harness.Step(1);
    const engine::Color32 plain = harness.PixelAt(200, 200);
    EXPECT_EQ(plain.g, 255) << "without a material the picture is copied as it is";
    EXPECT_EQ(plain.b, 255);
}

// The particle count and the simulation speed both come from the fall speed and the frame time,
// and the direction of the speed sets the rotation.
TEST_F(SquareViewTest, OlderSpeedLinesFollowTheFallRoundingHalvesToEven) {
    SceneObject* o = Make(R"({"name": "Lines", "components": [{"type": "ParticleSystem"},
        {"type": "Refine1.SpeedLineEffect", "deltaTimeCoef": 2, "particleCoef": 0.5}]})");
    auto* particles = o->GetComponent<engine::ParticleSystem>();
    auto* lines = o->GetComponent<Refine1::SpeedLineEffect>();
    ASSERT_NE(lines, nullptr);
    struct Case {
        float speedY;
        int count;
    };
    // Frames of 0.25 s: |v.y| * 0.25 * 2 * 0.5 = |v.y| / 4 particles.
    for (Case c : {Case{-10, 2}, Case{-14, 4}, Case{-6, 2}, Case{-12, 3}, Case{10, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.speedY);
        // A speed of -10 gives 2.5 and rounds to 2, where rounding halves up would give 3. The
        // halves 3.5 and 1.5 go to 4 and 2 under either rule, so they alone would not tell the two
        // apart. A speed of 10 gives the same count as -10 because the sign is dropped.
        MVRuntimeData::set_CurrentSpeed({0, c.speedY});
        harness.Step(1, 0.25);
        EXPECT_EQ(particles->main().maxParticles, c.count);
        EXPECT_FLOAT_EQ(particles->main().simulationSpeed, static_cast<float>(c.count));
    }
    MVRuntimeData::set_CurrentSpeed({1, -1});
    harness.Step(1, 0.25);
    // For a speed of (1, -1) this is 45 + 90 = 135 degrees. Minimum and maximum are equal, so the
    // lines are parallel with no random spread.
    const float degrees = (std::atan2(1.0f, 1.0f) + 1.5707964f) * 180 / 3.1415927f;
    EXPECT_NEAR(particles->main().startRotation.min, degrees, 1e-3f);
    EXPECT_NEAR(particles->main().startRotation.max, degrees, 1e-3f);

    // The component must survive a frame without the particle system it normally drives.
    SceneObject* bare = Make(R"({"name": "Bare", "components": [{"type": "Refine1.SpeedLineEffect"}]})");
    harness.Step(1);
    EXPECT_NE(bare->GetComponent<Refine1::SpeedLineEffect>(), nullptr) << "no particle system: nothing to do";
}

// The relative fall on the falling-object fixture: a head, the controls with a permanent
// velocity of (0, -10), and world settings whose extra speed is 2 at every count.
class RelativeFallTest : public ::testing::Test {
protected:
    // Builds the complete situation in which the fall is adjusted. It is called again for each row
    // of the test, because the rows destroy scene objects or clear global state that the next row
    // needs.
    void Prepare() {
        MVRuntimeData::Initialize();
        harness.Load("Falling");
        settings = engine::Assets::Get<MVWorldSettings>("settings/Flat");
        // The source is a function, so the settings are looked up when asked for and a row can
        // take them away by setting an empty one.
        MVMainSceneUtility::set_stageWorldSettingsSource([this] { return settings; });
        MVRuntimeData::set_CanAdjustFallingVelocity(true);
        // The scene has to be loaded first, since the head is found by name and used without a
        // check.
        MVRuntimeData::set_PlayerObject(engine::FindObject("Head")->GetComponent<MVWorldObject>());
        // The adjuster draws its own offset as it wakes, inside Make. Seeding directly before that
        // makes the draw repeatable, and a draw placed between the two would change it.
        engine::Random::InitState(31);
        SceneObject* kite = Make(R"({"name": "Kite", "components": [
            {"type": "Rigidbody", "_gravityScale": 0, "_useAutoMass": false, "_mass": 1},
            {"type": "RelativeVelocityAdjuster", "_selfRb2d": "Kite", "_uniqueVeloityRange": {"min": 1, "max": 3}}]})");
        adjuster = kite->GetComponent<Levels::RelativeFallings::RelativeVelocityAdjuster>();
        body = kite->GetComponent<engine::Rigidbody>();
        // The sideways 3 shows whether x is preserved, and the upward 4 is a value the adjustment
        // would not produce, so finding it later means the body was left alone.
        body->set_velocity({3, 4});
    }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
    std::shared_ptr<MVWorldSettings> settings;
    Levels::RelativeFallings::RelativeVelocityAdjuster* adjuster = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(RelativeFallTest, FallsAtTheChainSpeedPlusItsOwnOffsetOrIsLeftAlone) {
    Prepare();
    engine::Random::InitState(31);
    // Seeding again with the same number and drawing from the same range repeats the adjuster's
    // own draw. This works because that was the first draw after the seed in Prepare.
    const float drawn = engine::Random::Range(1.0f, 3.0f);
    EXPECT_FLOAT_EQ(adjuster->uniqueVelocity(), drawn) << "one draw of the engine's generator at wake";
    StepPhysics(harness, 1);
    // The sum is the extra speed of 2, the drawn offset and the permanent -10. With an offset
    // between 1 and 3 the kite falls at between -7 and -5, more slowly than the head's permanent
    // velocity.
    EXPECT_NEAR(body->velocity().y, 2 + drawn - 10, 1e-4f);
    EXPECT_FLOAT_EQ(body->velocity().x, 3);

    struct Row {
        const char* name;
        std::function<void()> apply;
    };
    // Each row removes one condition and leaves the others as Prepare made them, so a failure
    // points to a single missing check.
    const std::vector<Row> rows = {
        {"falling not adjusted", [] { MVRuntimeData::set_CanAdjustFallingVelocity(false); }},
        {"no head", [] { engine::DestroyImmediate(engine::FindObject("Head")); }},
        {"no controls system", [] { engine::DestroyImmediate(engine::FindObject("Controls")); }},
        {"no world settings", [] { MVMainSceneUtility::set_stageWorldSettingsSource({}); }},
    };
    for (const Row& row : rows) {
        Prepare();
        row.apply();
        // Several steps are run so that a change arriving later than the first step would be
        // noticed too.
        StepPhysics(harness, 3);
        EXPECT_FLOAT_EQ(body->velocity().y, 4) << row.name;
    }
}

}  // namespace
}  // namespace morvella
