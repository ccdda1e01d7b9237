// The map camera (drag glide, pinch threshold and ends, bounds pull, anchored zoom, timed
// zoom, held control, start order), the older adjuster, and the route railers.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/curves/BezierSpline.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "map/CameraAdjuster2D.h"
#include "map/MapCameraAdjuster.h"
#include "map/MapCameraController.h"
#include "map/MultiPathRailer.h"
#include "map/PathRailer.h"
#include "map/RouteRenderingSample.h"
#include "support/Harness.h"

namespace morvella::testing {

/// Places the camera at its start, as a direction's first frame does.
class MapPlaceAtStart : public engine::Component {
protected:
    // Reaches the controller through its static instance, as it has no link to the Camera object.
    // The placer can stand before or after the camera in the template, so this may run on either
    // side of the controller's own Start. With no instance the camera is left as it was.
    void Start() override {
        if (BaseMapCameraController* c = BaseMapCameraController::instance())
            c->SetParametersImmediately({4, 2, -10}, 0);
    }
};
// Makes the type known by name, so the template in Cam can ask for it with "MapPlaceAtStart".
MV_REGISTER_COMPONENT(MapPlaceAtStart);

namespace {

// The frame length given to Swipe and used in the expected distances. These hold only while one
// Harness::Step advances the game by the same 1/60 s.
constexpr float kFrame = 1.0f / 60.0f;

// A map scene with one camera, built from templates inside a running Harness, so each test
// declares its Harness first. The zoom subscription captures this, so a Cam must stay where it was
// built and not be copied or moved.
struct Cam {
    explicit Cam(bool placeFirst = false, bool initAdjusting = false) {
        nlohmann::json camera{
            {"name", "Camera"},
            {"position", {0, 0, -10}},
            {"components",
             {{{"type", "Camera"}, {"_orthographicSize", 30}},
              {{"type", "CameraAdjuster2D"}, {"targetCamera", "."}},
              {{"type", "MapCameraController"}, {"cameraAdjuster", "."}, {"initAdjusting", initAdjusting}}}}};
        nlohmann::json placer{{"name", "Placer"}, {"components", {{{"type", "MapPlaceAtStart"}}}}};
        // Arrays spelt out: one braced object is a copy of it, not a list, for some compilers.
        nlohmann::json children =
            placeFirst ? nlohmann::json::array({placer, camera}) : nlohmann::json::array({camera, placer});
        // Without initAdjusting the placer is left out, so placeFirst matters only together with
        // it.
        if (!initAdjusting) children = nlohmann::json::array({camera});
        root = engine::Instantiate(
            std::make_shared<engine::Template>(nlohmann::json{{"name", "Map"}, {"children", children}}));
        // Both lookups go by type and rely on the scene holding one of each.
        controller = engine::FindFirstObjectOfType<MapCameraController>();
        adjuster = engine::FindFirstObjectOfType<CameraAdjuster2D>();
        camera_ = adjuster->GetCamera();
        // Notes the levels published from here on. HeldControlIgnoresThePlayerButNotTheMap expects
        // an empty list without clearing it, so neither subscribing nor the first frame may
        // publish a level.
        controller->GetZoomLevelObservable()
            .Subscribe([this](float z) { levels.push_back(z); })
            .AddTo(controller);
    }
    engine::Vector3 position() const { return adjuster->transform().position(); }
    engine::SceneObject* root;
    MapCameraController* controller;
    CameraAdjuster2D* adjuster;
    engine::Camera* camera_;
    std::vector<float> levels;
};

// The order inside a frame is fixed here: move by the velocity, then shrink it to 0.9. A swipe of
// 1 gives -2, so the first frame moves -2/60 = -0.0333 and the second -1.8/60 = -0.03. Shrinking
// before moving would already fail the first distance.
TEST(MapCamera, ADragGlidesOnWithDragOncePerFrame) {
    Harness harness;
    Cam cam;
    harness.Step();
    cam.controller->Swipe({{0, 0}, {1, 0}, {0, 0}, kFrame});
    EXPECT_FLOAT_EQ(cam.adjuster->velocity().x, -2) << "against the finger, gain 2";
    // Read before any step, so the swipe itself must not have moved the camera for the next
    // difference to be one whole frame.
    const float x0 = cam.position().x;
    harness.Step();
    const float x1 = cam.position().x;
    harness.Step();
    const float x2 = cam.position().x;
    EXPECT_NEAR(x1 - x0, -2 * kFrame, 1e-5);
    EXPECT_NEAR(x2 - x1, -2 * 0.9f * kFrame, 1e-5);
    EXPECT_FLOAT_EQ(cam.position().z, -10);
}

TEST(MapCamera, PinchesPassTheThresholdStopAtTheEndsAndKeepTheAnchor) {
    Harness harness;
    Cam cam;
    cam.controller->SetCamearZoomLevelImmediate(1);
    harness.Step();
    cam.levels.clear();
    // A marker speed: the tiny pinch must leave it at 3 and the real one must clear it. No frame
    // runs in between, so the camera is still at x 0 when the anchor is used.
    cam.adjuster->AddVelocity({3, 0, 0});
    cam.controller->Zoom({{10, 0}, 0.00005f});
    EXPECT_TRUE(cam.levels.empty()) << "0.0001 or less changes nothing";
    EXPECT_FLOAT_EQ(cam.adjuster->velocity().x, 3);
    // Spreading by 0.75 from level 1 (size 30): level 0.25, size 15, about a point 10 to the right.
    cam.controller->Zoom({{10, 0}, 0.75f});
    ASSERT_EQ(cam.levels.size(), 1u);
    EXPECT_FLOAT_EQ(cam.levels[0], 0.25f);
    EXPECT_FLOAT_EQ(cam.adjuster->velocity().x, 0) << "velocity cleared";
    // The size eases to its target instead of jumping, so 40 frames (0.67 s) let it arrive before
    // it is measured.
    harness.Step(40);
    EXPECT_NEAR(cam.camera_->orthographicSize(), 15, 1e-3);
    // The anchor keeps its place on the screen: the size goes from 30 to 15, a factor of 0.5, so
    // the distance to the point at 10 halves and x becomes 10 - 10 * 0.5 = 5.
    EXPECT_NEAR(cam.position().x, 5, 1e-3) << "halfway to the anchor";
    // The level is clamped, not refused: 0.25 - 5 gives 0, and then 0 + 5 gives 1.
    cam.controller->Zoom({{0, 0}, 5});
    EXPECT_FLOAT_EQ(cam.controller->GetZoomLevel(), 0) << "stops at the closest";
    cam.controller->Zoom({{0, 0}, -5});
    EXPECT_FLOAT_EQ(cam.controller->GetZoomLevel(), 1) << "and at the farthest";
}

TEST(MapCamera, HeldControlIgnoresThePlayerButNotTheMap) {
    Harness harness;
    Cam cam;
    harness.Step();
    cam.controller->SetControllable(false);
    cam.controller->Swipe({{0, 0}, {1, 0}, {0, 0}, kFrame});
    cam.controller->Zoom({{0, 0}, 0.5f});
    EXPECT_FLOAT_EQ(cam.adjuster->velocity().x, 0);
    EXPECT_TRUE(cam.levels.empty());
    // Works while control is held, since only Swipe and Zoom are the player's. It also puts the
    // level at 1, so the timed zoom has the whole range to cross.
    cam.controller->SetCamearZoomLevelImmediate(1);
    cam.levels.clear();
    auto zoom = cam.controller->StartRoutine(cam.controller->SetCameraZoomLevel(0, {0, 0, 0}, 0.5f));
    // 0.5 s is 30 frames; the other ten show that the routine ends by itself and publishes nothing
    // more, as a repeated level would break the falling order checked below.
    harness.Step(40);
    EXPECT_FALSE(zoom.IsRunning());
    ASSERT_GE(cam.levels.size(), 29u) << "a level every frame";
    for (size_t i = 1; i < cam.levels.size(); ++i) EXPECT_LT(cam.levels[i], cam.levels[i - 1]);
    EXPECT_FLOAT_EQ(cam.levels.back(), 0);
    auto none = cam.controller->StartRoutine(cam.controller->SetCameraZoomLevel(1, {0, 0, 0}, 0));
    EXPECT_FALSE(none.IsRunning());
    EXPECT_FLOAT_EQ(cam.controller->GetZoomLevel(), 0) << "a time of 0 changes nothing";
}

TEST(MapCamera, TheBoundsPullTheViewBackExceptDuringAnEasedMove) {
    Harness harness;
    Cam cam;
    // The rectangle is x, y, width and height, so the view may range from -20 to 20 across and
    // from -30 to 30 up.
    cam.adjuster->set_cameraBounds({-20, -30, 40, 60});
    cam.controller->SetParametersImmediately({30, 0, -10}, 0);  // size 10, view far to the right
    cam.adjuster->MakeBoundsAdjustingEnable(true);
    harness.Step();
    // The speed is read after one frame and the position after a second, so the pull has had a
    // frame in which to move the camera.
    const float v1 = cam.adjuster->velocity().x;
    harness.Step();
    EXPECT_LT(v1, 0) << "pulled to the left";
    EXPECT_LT(cam.position().x, 30);
    // The move lasts 1 s, or 60 frames, so ten frames later it is still under way and must win
    // over the bounds.
    cam.adjuster->SetPosition({40, 0, 0}, 1);
    harness.Step(10);
    EXPECT_FLOAT_EQ(cam.adjuster->velocity().x, 0) << "the eased move clears it every frame";
    EXPECT_GT(cam.position().x, 30);
    // The first 50 frames finish the move to 40; the other 150 leave the pull 2.5 s to bring the
    // view back.
    harness.Step(200);
    EXPECT_LT(cam.position().x, 20) << "back towards the bounds after the move";
}

// The camera starts at x 0 and size 30, so an x of 4 can come only from the placement. The
// controller's initial adjusting must not undo it, whichever Start runs first. Each pass builds
// its own Harness and scene.
TEST(MapCamera, TheFirstFramePlacementStandsInEitherStartOrder) {
    for (bool placeFirst : {false, true}) {
        SCOPED_TRACE(placeFirst);
        Harness harness;
        Cam cam(placeFirst, true);
        harness.Step(60);
        EXPECT_NEAR(cam.camera_->orthographicSize(), 10, 1e-4);
        EXPECT_FLOAT_EQ(cam.controller->GetZoomLevel(), 0);
        EXPECT_NEAR(cam.position().x, 4, 1e-4);
    }
}

// Adding velocity, both ways of setting a position and both eased sizes do nothing on this
// adjuster. Their arguments all differ from the starting x of 1 and size of 7, and 60 frames give
// a delayed effect time to show. SetCameraSizeImmediately acts at once, without a step.
TEST(MapCamera, TheOlderAdjusterOnlySetsTheSize) {
    Harness harness;
    engine::SceneObject* o = engine::Instantiate(std::make_shared<engine::Template>(
        nlohmann::json{{"name", "Old"},
                       {"position", {1, 2, -10}},
                       {"components",
                        {{{"type", "Camera"}, {"_orthographicSize", 7}},
                         {{"type", "MapCameraAdjuster"}, {"TargetCamera", "."}}}}}));
    auto* old = o->GetComponent<MapCameraAdjuster>();
    auto* camera = o->GetComponent<engine::Camera>();
    old->AddVelocity({5, 5, 0});
    old->SetPosition({9, 9, 0});
    old->SetPositionImmediately({9, 9, 0});
    old->SetCameraSize(20);
    old->SetCameraSize(20, {3, 3, 0});
    harness.Step(60);
    EXPECT_FLOAT_EQ(o->transform().position().x, 1);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 7);
    old->SetCameraSizeImmediately(12);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 12);
}

// A route with its two railers as children. Back names the renderer and a property of its own;
// Front names neither, so its value is expected under "_Threshold" on the same line, by way of the
// MultiPathRailer.
struct Route {
    Route() {
        engine::SceneObject* o =
            engine::Instantiate(std::make_shared<engine::Template>(nlohmann::json::parse(R"({
          "name": "Route",
          "components": [{"type": "LineRenderer"}, {"type": "BezierSpline"}, {"type": "RouteRenderingSample"},
                         {"type": "MultiPathRailer", "renderer": ".", "back": "./Back", "front": "./Front"}],
          "children": [
            {"name": "Back", "components": [{"type": "PathRailer", "pathRenderer": "Route",
                                             "thresholdPropertyName": "_ThresholdBack"}]},
            {"name": "Front", "components": [{"type": "PathRailer"}]}]})")));
        line = o->GetComponent<engine::LineRenderer>();
        sample = o->GetComponent<RouteRenderingSample>();
        multi = o->GetComponent<MultiPathRailer>();
        back = dynamic_cast<PathRailer*>(multi->back());
        front = dynamic_cast<PathRailer*>(multi->front());
    }
    // Reads the line's current block into a new one on each call. A value given to Rail shows here
    // after the next frame, so step before asking.
    float Drawn(const char* name) {
        engine::MaterialPropertyBlock block;
        line->GetPropertyBlock(block);
        return block.GetFloat(name);
    }
    engine::LineRenderer* line;
    RouteRenderingSample* sample;
    PathRailer* back;
    PathRailer* front;
    MultiPathRailer* multi;
};

TEST(MapRoute, BackThenFrontWriteOneBlockEveryFrameAndTheSplineSamples) {
    Harness harness;
    Route r;
    ASSERT_NE(r.back, nullptr);
    ASSERT_NE(r.front, nullptr);
    r.back->Rail(0.6f);
    r.front->Rail(0.3f);
    harness.Step();
    EXPECT_FLOAT_EQ(r.Drawn("_ThresholdBack"), 0.6f);
    EXPECT_FLOAT_EQ(r.Drawn("_Threshold"), 0.3f);
    r.back->set_thresholdPropertyName("_Threshold");
    r.back->Rail(0.9f);  // with its renderer: the id follows the new name
    harness.Step();
    // The front was not railed again, so its 0.3 has to be written anew each frame, after the
    // back's 0.9.
    EXPECT_FLOAT_EQ(r.Drawn("_Threshold"), 0.3f) << "a shared name: the front wins";

    r.sample->ApplyPath(1000);
    // 1000 segments need 1001 points, both ends included. The spline is given no points in the
    // template, so the ends at x 1 and 4 are those it starts with.
    ASSERT_EQ(r.line->positionCount(), 1001);
    EXPECT_FLOAT_EQ(r.line->GetPosition(0).x, 1);
    EXPECT_FLOAT_EQ(r.line->GetPosition(1000).x, 4);
    r.sample->ApplyPath(0);
    EXPECT_EQ(r.line->positionCount(), 1001) << "fewer than one segment changes nothing";
}

TEST(MapRoute, ARailerEasesFromWhereItIsAndAJumpHoldsDuringAMove) {
    Harness harness;
    Route r;
    harness.Step();
    r.front->Rail(5);
    r.front->Rail(8, 2);
    // Going from 5 to 8 in 2 s at an even speed would cover 0.25 * 3 / 2 = 0.375 by now; an ease
    // that starts slowly has covered less. After 60 frames in all, half the time, it is at 6.5.
    harness.Step(15);  // 0.25 s
    const float early = r.front->value() - 5;
    harness.Step(45);  // 1 s
    EXPECT_NEAR(r.front->value(), 6.5f, 1e-3) << "the middle at the middle";
    EXPECT_LT(early, 0.25f * 3 / 2) << "slow at the start";
    r.front->Rail(10, 1);
    EXPECT_FLOAT_EQ(r.front->value(), 6.5f) << "the next move starts from what was reached";
    harness.Step(60);
    EXPECT_FLOAT_EQ(r.front->value(), 10);

    // The jump comes 20 frames into a move of 120. The 200 frames after it outlast that move, so
    // one still running would have ended at 4 instead of 3.
    r.front->Rail(4, 2);
    harness.Step(20);
    r.front->Rail(3);
    harness.Step(200);
    EXPECT_FLOAT_EQ(r.front->value(), 3) << "a jump during a move stands";
    EXPECT_FLOAT_EQ(r.front->currentPosition(), 3);

    r.front->Rail(7, -1);
    harness.Step();
    EXPECT_FLOAT_EQ(r.front->value(), 7) << "a negative time is 0: there at the next frame";
}

}  // namespace
}  // namespace morvella::testing
