/*
 * Checks the arithmetic of an orthographic camera: points converted between world, viewport and
 * screen, the ray under a screen point, and the rectangle of the world in view. It also checks how
 * the main camera is chosen and how a culling mask is read from JSON. The cameras come from the
 * fixture's MakeCamera, which tags them MainCamera and places them at z = -10 on a 100 x 200
 * screen, and the expected numbers build on that.
 */
#include <cmath>

#include "RenderTestSupport.h"

namespace engine::testing {
namespace {

using CameraTest = RenderTest;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreenForSizesAndAspects) {
    // The viewport rectangle is in fractions of the target and the size is half the view's height
    // in world units. In the expected points z is the depth from the eye, so world z 2 seen from z
    // -5 gives 7.
    struct Row {
        const char* what;
        int targetW, targetH;
        Rect viewport;
        float size;
        Vector3 eye;
        float turn;
        Vector3 world;
        Vector3 expectedViewport;
        Vector3 expectedScreen;
    };
    // For the portrait corner, size 10 gives a view 20 units high and, at 100 x 200, 10 wide; (5,
    // 10) is half of each from the eye, hence viewport (1, 1) and pixel (100, 200). The right half
    // of a 64 x 64 target is 32 pixels wide and starts at 32, so its centre is x = 32 + 16 = 48.
    // After a quarter turn the camera's right points up in the world, so (0, 5) lands on the right
    // edge.
    const Row rows[] = {
        {"portrait, centre",
         100,
         200,
         {0, 0, 1, 1},
         10,
         {0, 0, -10},
         0,
         {0, 0, 0},
         {0.5f, 0.5f, 10},
         {50, 100, 10}},
        {"portrait, top-right corner",
         100,
         200,
         {0, 0, 1, 1},
         10,
         {0, 0, -10},
         0,
         {5, 10, 0},
         {1, 1, 10},
         {100, 200, 10}},
        {"wide, moved camera", 300, 100, {0, 0, 1, 1}, 2, {1, 1, -5}, 0, {7, 3, 2}, {1, 1, 7}, {300, 100, 7}},
        {"wide, bottom-left", 300, 100, {0, 0, 1, 1}, 2, {1, 1, -5}, 0, {-5, -1, 0}, {0, 0, 5}, {0, 0, 5}},
        {"right half of a square",
         64,
         64,
         {0.5f, 0, 0.5f, 1},
         4,
         {0, 0, -1},
         0,
         {0, 0, 0},
         {0.5f, 0.5f, 1},
         {48, 32, 1}},
        {"right half, its corner",
         64,
         64,
         {0.5f, 0, 0.5f, 1},
         4,
         {0, 0, -1},
         0,
         {2, 4, 0},
         {1, 1, 1},
         {64, 64, 1}},
        {"turned a quarter",
         100,
         200,
         {0, 0, 1, 1},
         10,
         {0, 0, -10},
         90,
         {0, 5, 0},
         {1, 0.5f, 10},
         {100, 100, 10}},
    };
    // One camera serves all rows, so each row has to set every property its numbers depend on.
    Camera* camera = MakeCamera();
    for (const Row& row : rows) {
        camera->set_targetTexture(std::make_shared<RenderTexture>(row.targetW, row.targetH));
        camera->set_rect(row.viewport);
        camera->set_orthographicSize(row.size);
        camera->transform().set_position(row.eye);
        camera->transform().set_rotation(row.turn);
        ExpectNear(camera->WorldToViewportPoint(row.world), row.expectedViewport, row.what);
        ExpectNear(camera->WorldToScreenPoint(row.world), row.expectedScreen, row.what);
        // The way back needs the depth in z: without it a screen point would fit a whole line of
        // world points.
        ExpectNear(camera->ScreenToWorldPoint(row.expectedScreen), row.world, row.what);
        ExpectNear(camera->ViewportToWorldPoint(row.expectedViewport), row.world, row.what);
        ExpectNear(camera->ScreenToViewportPoint(row.expectedScreen), row.expectedViewport, row.what);
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndLooksAlongZ) {
    Camera* camera = MakeCamera();
    camera->transform().set_position({3, 4, -10});
    // (50, 100) is the middle of the screen, so the ray keeps the camera's x and y.
    Ray ray = camera->ScreenPointToRay({50, 100, 0});
    ExpectNear(ray.origin, {3, 4, -10 + camera->nearClipPlane()}, "origin");
    ExpectNear(ray.direction, {0, 0, 1}, "direction");
    // The game's "world point under the mouse" asks for depth minus the camera's z: the plane z = 0.
    ExpectNear(camera->ScreenToWorldPoint({100, 200, 10}), {8, 14, 0}, "plane z = 0");
}

TEST_F(CameraTest, ViewRectangleCoversTheTurnedViewAndFollowsSize) {
    Camera* camera = MakeCamera("Camera", 10);
    Rect view = camera->worldViewRect();
    EXPECT_FLOAT_EQ(view.width, 10);
    EXPECT_FLOAT_EQ(view.height, 20);
    camera->transform().set_rotation(90);
    // A quarter turn swaps the sides of the box round the view, from 10 x 20 to 20 x 10.
    view = camera->worldViewRect();
    EXPECT_NEAR(view.width, 20, 1e-4);
    EXPECT_NEAR(view.height, 10, 1e-4);
    camera->set_orthographicSize(0);
    EXPECT_GT(camera->orthographicSize(), 0) << "a zero size would divide by zero";
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveOneTaggedSo) {
    Camera* untagged = MakeCamera("Plain");
    // MakeCamera has tagged it MainCamera; without this line the camera made first would be a
    // candidate too.
    untagged->sceneObject()->set_tag("Untagged");
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first);
    first->sceneObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CullingMaskReadsNumbersOrLayerNamesFromSceneFiles) {
    harness.ExpectErrors("is not a layer name");
    Camera* camera = MakeCamera();
    ReadContext context("test");
    ASSERT_TRUE(ReadFields(nlohmann::json{{"_cullingMask", {"Default", "UI"}}}, *camera, context));
    // Default is bit 0 and UI bit 5, so the two names give 1 + 32 = 33.
    EXPECT_EQ(camera->cullingMask(), (1u << 0) | (1u << 5));
    // A number is taken as the mask itself: 6 means layers 1 and 2, not layer 6.
    ASSERT_TRUE(ReadFields(nlohmann::json{{"_cullingMask", 6}}, *camera, context));
    EXPECT_EQ(camera->cullingMask(), 6u);
    EXPECT_FALSE(ReadFields(nlohmann::json{{"_cullingMask", {"NoSuchLayer"}}}, *camera, context));
}

}  // namespace
}  // namespace engine::testing
