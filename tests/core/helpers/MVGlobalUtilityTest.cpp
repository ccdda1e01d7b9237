/*
 * Checks general helpers for the scene tree, components, time, cameras, textures and clamping.
 * Most tests share a fixture whose harness has the core test assets, and the camera tests build
 * their own with a 100 by 200 screen so that pixels convert to round world units. Objects that are
 * destroyed along the way are watched through references that turn false once the object is gone.
 * Destruction and mouse input need a step of the harness before their effect is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace morvella {
namespace {

using engine::SceneObject;
using engine::Transform;

class MVGlobalUtilityTest : public ::testing::Test {
protected:
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/core"}};
};

TEST_F(MVGlobalUtilityTest, ChildOperationsSurviveTheChangesTheyMake) {
    SceneObject* parent = SceneObject::Create("parent");
    // Plain pointers could not be asked about after the children are destroyed; these references
    // can.
    std::vector<engine::Ref<SceneObject>> children;
    for (int i = 0; i < 3; ++i) children.emplace_back(SceneObject::Create("child", &parent->transform()));

    MVGlobalUtility::SetActiveOfChildren(&parent->transform(), false);
    for (auto& child : children) EXPECT_FALSE(child->activeSelf());
    MVGlobalUtility::SetActiveOfChildren(&parent->transform(), true);
    for (auto& child : children) EXPECT_TRUE(child->activeSelf());

    // Each destroyed child leaves the parent's list while the helper is still working through it,
    // so a walk by rising index would skip some. All three must be gone on return, without a step.
    MVGlobalUtility::DestroyChildrenImmidiate(&parent->transform());
    EXPECT_EQ(parent->transform().childCount(), 0);
    for (auto& child : children) EXPECT_FALSE(child);
    // A null parent is accepted.
    MVGlobalUtility::DestroyChildrenImmidiate(nullptr);
}

TEST_F(MVGlobalUtilityTest, DestroyIsDeferredToTheEndOfTheFrame) {
    engine::Ref<SceneObject> now(SceneObject::Create("now"));
    engine::Ref<SceneObject> later(SceneObject::Create("later"));
    MVGlobalUtility::Destroy(now.get());
    MVGlobalUtility::Destroy(later.get(), 0.5f);
    EXPECT_TRUE(now) << "still found until the frame ends";
    harness.Step(1);
    EXPECT_FALSE(now);
    EXPECT_TRUE(later);
    // Together with the first step this makes 31 frames, about 0.52 s, just past the delay of 0.5
    // s.
    harness.Step(30);
    EXPECT_FALSE(later);
}

TEST_F(MVGlobalUtilityTest, ComponentHelpers) {
    SceneObject* object = SceneObject::Create("holder");
    auto* spy = MVGlobalUtility::GetOrAddComponent<testing::Spy>(*object);
    // The second call must find the existing component, and the count below confirms that no other
    // was added.
    EXPECT_EQ(MVGlobalUtility::GetOrAddComponent<testing::Spy>(*object), spy);
    EXPECT_EQ(object->GetComponents<testing::Spy>().size(), 1u);

    // Holds one match among a null, a scene object and a component of another type. The cast
    // leaves out what does not fit instead of keeping null entries in its place.
    std::vector<engine::Object*> mixed{spy, nullptr, object, object->AddComponent<testing::Linker>()};
    std::vector<testing::Spy*> spies =
        MVGlobalUtility::CastObjectArray<testing::Spy>(std::span<engine::Object* const>(mixed));
    EXPECT_EQ(spies, (std::vector<testing::Spy*>{spy}));
}

TEST_F(MVGlobalUtilityTest, InclusionRectAndMeanOfPositions) {
    std::vector<testing::Spy*> spies;
    // The lowest and highest values come from different points, and the first point is no extreme
    // on either axis, so a rectangle that merely kept its starting corner would be caught.
    const engine::Vector3 positions[] = {{2, 5, 0}, {-1, 7, 0}, {4, -3, 0}, {1, 1, 0}};
    for (engine::Vector3 p : positions) {
        SceneObject* o = SceneObject::Create("p");
        o->transform().set_position(p);
        spies.push_back(o->AddComponent<testing::Spy>());
    }
    std::span<testing::Spy* const> all(spies);
    EXPECT_EQ(MVGlobalUtility::Calculate2DInclusionRect(all), engine::Rect::MinMax(-1, -3, 4, 7));
    EXPECT_EQ(MVGlobalUtility::Calculate2DInclusionRect(std::span<testing::Spy* const>()), engine::Rect{});
    // This is the plain mean of the positions without any weights: x is 6 / 4 = 1.5 and y is 10 /
    // 4 = 2.5.
    const engine::Vector3 mean = MVGlobalUtility::CalculateGravity(all);
    EXPECT_FLOAT_EQ(mean.x, 1.5f);
    EXPECT_FLOAT_EQ(mean.y, 2.5f);
}

TEST_F(MVGlobalUtilityTest, ClampWithSizeFitsASegment) {
    struct Case {
        const char* name;
        float x, size, min, max, expected;
    };
    // The value is the middle of the segment. With size 2 in 0 to 10 the middle may lie from 1 to
    // 9, and a segment of 20 cannot fit, so it goes to the middle, 5.
    const Case cases[] = {
        {"inside", 5, 2, 0, 10, 5},
        {"sticks out low", 0.5f, 2, 0, 10, 1},
        {"sticks out high", 9.5f, 2, 0, 10, 9},
        {"touching an end counts as inside", 1, 2, 0, 10, 1},
        {"wider than the interval is centred", 3, 20, 0, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(MVGlobalUtility::ClampWithSize(c.x, c.size, c.min, c.max), c.expected);
    }
}

TEST_F(MVGlobalUtilityTest, SetTimeScaleClampsAndSetsTheStep) {
    // Each row holds the requested scale, the scale after clamping to 0.001 to 100, and the fixed
    // step, which is 0.02 times the clamped scale. Asking for 0 therefore slows the game down but
    // does not stop it.
    const float cases[][3] = {{0.5f, 0.5f, 0.01f}, {0, 0.001f, 0.00002f}, {1000, 100, 2}};
    for (const auto& c : cases) {
        MVGlobalUtility::SetTimeScale(c[0]);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c[1]);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), c[2]);
    }
}

TEST_F(MVGlobalUtilityTest, ScenePathsAndQueries) {
    harness.Load("CoreHelpers");
    SceneObject* leaf = engine::FindObject("Root/Mid/Leaf");
    ASSERT_NE(leaf, nullptr);
    // The path must be the same text that found the object, so the two calls are inverses here.
    EXPECT_EQ(MVGlobalUtility::GetObjectPathInScene(leaf->transform()), "Root/Mid/Leaf");
    EXPECT_EQ(MVGlobalUtility::GetSceneFromTransform(&leaf->transform()).name(), "CoreHelpers");
    EXPECT_FALSE(MVGlobalUtility::GetSceneFromTransform(nullptr).IsValid());

    auto spies = MVGlobalUtility::GetComponentsInScene<testing::Spy>(
        engine::SceneManager::GetSceneByName("CoreHelpers"));
    ASSERT_TRUE(spies.has_value());
    std::vector<std::string> labels;
    for (testing::Spy* spy : *spies) labels.push_back(spy->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"leaf", "other"})) << "roots in turn, active objects only";
    // An invalid scene gives no result at all, which callers can tell apart from a valid scene
    // without matches.
    EXPECT_FALSE(MVGlobalUtility::GetComponentsInScene<testing::Spy>(engine::Scene{}).has_value());
}

TEST(MVGlobalUtilityCameraTest, OnScreenTestIncludesTheEdgesAndNotBeyond) {
    testing::Harness harness{{.screenWidth = 100, .screenHeight = 200}};
    SceneObject* cameraObject = SceneObject::Create("camera");
    cameraObject->transform().set_position({0, 0, -10});
    // Held through a reference because the camera is destroyed before the last check.
    engine::Ref<engine::Camera> camera(cameraObject->AddComponent<engine::Camera>());
    camera->set_orthographicSize(10);  // sees x in [-5, 5], y in [-10, 10]
    SceneObject* target = SceneObject::Create("target");
    struct Case {
        const char* name;
        engine::Vector3 position;
        bool inside;
    };
    // The edges belong to the view, and 0.01 beyond them does not. Depth plays no part: z -50 lies
    // behind the camera at -10 and still counts.
    const Case cases[] = {
        {"centre", {0, 0, 0}, true},
        {"on the right edge, x = 1", {5, 0, 0}, true},
        {"just beyond the right edge", {5.01f, 0, 0}, false},
        {"on the bottom-left corner", {-5, -10, 0}, true},
        {"just below", {0, -10.01f, 0}, false},
        {"behind the camera plane still counts", {0, 0, -50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->transform().set_position(c.position);
        EXPECT_EQ(MVGlobalUtility::IsInsideCameraArea(camera.get(), &target->transform()), c.inside);
        // Both classes offer this test, and they have to agree on every row.
        EXPECT_EQ(MVUtility::IsInsideCameraArea(camera.get(), &target->transform()), c.inside);
    }
    // Back at the centre, the target itself is in view, so the last answer can only be false
    // because of the camera.
    target->transform().set_position({0, 0, 0});
    EXPECT_FALSE(MVGlobalUtility::IsInsideCameraArea(camera.get(), nullptr));
    engine::Destroy(cameraObject);
    harness.Step(1);
    EXPECT_FALSE(MVGlobalUtility::IsInsideCameraArea(camera.get(), &target->transform()))
        << "a destroyed camera";
}

TEST(MVGlobalUtilityCameraTest, WorldMousePositionIsThePointUnderTheMouseOnThePlane) {
    testing::Harness harness{{.screenWidth = 100, .screenHeight = 200}};
    SceneObject* cameraObject = SceneObject::Create("camera");
    cameraObject->transform().set_position({2, 3, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_orthographicSize(10);  // 10 pixels a unit
    // The screen centre is (50, 100), so the mouse is 25 pixels to the right and 50 above it, or
    // 2.5 and 5 units. The camera's own position is added to that, and z comes out as 0, not as
    // the camera's -10.
    harness.MouseMove({75, 150});
    harness.Step(1);
    const engine::Vector3 world = MVGlobalUtility::GetWorldMousePosition(camera);
    EXPECT_NEAR(world.x, 2 + 2.5f, 1e-4);
    EXPECT_NEAR(world.y, 3 + 5, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    EXPECT_EQ(MVGlobalUtility::GetWorldMousePosition(nullptr), engine::Vector3{});
}

TEST_F(MVGlobalUtilityTest, GradientTextureEndsExactlyOnTheRightColour) {
    // Both colours have alpha 0, which makes the opaque result below a rule of the helper and not
    // a copy of its input.
    auto texture = MVGlobalUtility::CreateGradTexture({0, 0, 0, 0}, {1, 0.5f, 0, 0}, 4);
    ASSERT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_NEAR(texture->GetPixel(0, 0).r, 0, 0.01);
    // Pixel 2 of 4 lies at 2 / 4 = 0.5. By the same rule the last pixel would only reach 0.75, yet
    // it must be the right colour itself.
    EXPECT_NEAR(texture->GetPixel(2, 0).r, 0.5, 0.01);
    EXPECT_NEAR(texture->GetPixel(3, 0).r, 1, 0.01);
    EXPECT_NEAR(texture->GetPixel(3, 0).g, 0.5, 0.01);
    EXPECT_EQ(texture->GetPixel(1, 0).a, 1) << "opaque";
}

TEST_F(MVGlobalUtilityTest, ClampWithCurveScalesBothLimits) {
    // At time 0.5 the curves give 1 and 6. The factors 2 and 0.5 turn these into limits of 2 and
    // 3, so 0 rises to 2, 9 falls to 3 and 2.5 stays.
    const auto low = engine::AnimationCurve::Linear(0, 0, 1, 2);
    const auto high = engine::AnimationCurve::Linear(0, 4, 1, 8);
    EXPECT_FLOAT_EQ(MVGlobalUtility::ClampWithCurve(0, 0.5f, low, high, 2, 0.5f), 2);
    EXPECT_FLOAT_EQ(MVGlobalUtility::ClampWithCurve(9, 0.5f, low, high, 2, 0.5f), 3);
    EXPECT_FLOAT_EQ(MVGlobalUtility::ClampWithCurve(2.5f, 0.5f, low, high, 2, 0.5f), 2.5f);
    // Here the curves are used without factors, and the value comes before the time: at time 1 the
    // limits are 2 and 8.
    EXPECT_FLOAT_EQ(MVGlobalExtensions::E_Clamp(low, high, 9, 1), 8);
}

TEST_F(MVGlobalUtilityTest, Deg2DirAndVersion) {
    // Angles count from the x axis towards y. The cosine of 90 degrees is not exactly zero in
    // floating point, hence the tolerance.
    const engine::Vector2 up = MVGlobalUtility::Deg2Dir(90);
    EXPECT_NEAR(up.x, 0, 1e-6);
    EXPECT_NEAR(up.y, 1, 1e-6);
    EXPECT_FALSE(MVGlobalUtility::GetVersionString().empty());
}

}  // namespace
}  // namespace morvella
