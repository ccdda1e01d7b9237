// The map's helpers: the two-pin framing, a waypoint's place on the map, the pins laid out up
// to a waypoint, the badge, the menus and the form mode.

#include <gtest/gtest.h>

#include "core/save/SaveDataStream.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "map/MapProgressDirector.h"
#include "map/MapSceneUtilities.h"
#include "map/MapTestKit.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"

namespace morvella::testing {
namespace {

// Each case frames two points on a fresh rig. The camera's size is 20, so its half-height is 20
// and its half-width in portrait is 10. The size comes from twice the margin plus the distance,
// divided by the half-extent and multiplied by 20, then held between 10 and 30. The last case
// works out to (2 + 40) / 10 x 20 = 84 and ends at 30.
TEST(MapFraming, SizeAndPlace) {
    struct Case {
        const char* name;
        int width, height;
        bool withCamera;
        engine::Vector3 a, b;
        float margin;
        float size;  // after the clamp
        engine::Vector3 position;
    };
    const Case cases[] = {
        {"portrait reads dx: (2 + 6) / 10 x 20", 480, 960, true, {0, 0}, {6, 3}, 1, 16, {3, 1.5f}},
        {"landscape reads dy: (2 + 3) / 20 x 20, raised", 960, 480, true, {0, 0}, {6, 3}, 1, 10, {3, 1.5f}},
        {"landscape, far apart in y", 960, 480, true, {0, 0}, {1, 24}, 1, 26, {0.5f, 12}},
        {"one place: 2 x margin / w x s, raised", 480, 960, true, {2, 2, 5}, {2, 2, 5}, 1, 10, {2, 2}},
        {"no camera: size 0, raised", 480, 960, false, {0, 0}, {6, 3}, 1, 10, {0, 0}},
        {"far apart: kept within range", 480, 960, true, {-20, 0}, {20, 0}, 1, 30, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRig rig(SixWaypoints(), c.width, c.height);
        rig.adjuster->withCamera = c.withCamera;
        // Restarts the time at zero just before the routine, so the stamp checked below measures
        // the routine alone.
        ClearTimeline();
        rig.director->StartRoutine(MapSceneUtilities::AdjustCameraToSeePositions(c.a, c.b, 0.5f, c.margin));
        // Runs 36 frames, a little past the 0.5 second move, so that the level line written after
        // the wait is in the log.
        rig.Step(0.6);
        const std::string place = "(" + Number(c.position.x) + "," + Number(c.position.y) + ")";
        const std::string size = Number(c.size);
        // The expected sizes already lie between 10 and 30, so the level needs no clamp here: 16
        // gives (16 - 10) / 20 = 0.3.
        EXPECT_EQ(TimelineLines(),
                  (std::vector<std::string>{"move " + place + " over 0.5", "size " + size + " over 0.5",
                                            "level " + Number((c.size - 10) / 20)}));
        // Leaves the test before index 2 is read if a line is missing. The tolerance of 0.02 is
        // slightly more than one frame of 1/60 second.
        ASSERT_EQ(Timeline().size(), 3u);
        EXPECT_NEAR(Timeline()[2].seconds, 0.5, 0.02) << "the wait is as long as the move";
    }
}

// Checks the calculation without the clamp: a missing camera leaves the size at 0 here, where the
// routine raises it to 10.
TEST(MapFraming, TheFormula) {
    MapRig rig;  // 480 x 960, size 20: half-width 10
    engine::Vector3 position;
    float size = -1;
    MapSceneUtilities::CalcCameraParametersToSeePositions(rig.camera, {0, 0, 3}, {6, 4, 3}, 1, position,
                                                          size);
    // (2 + 6) / 10 x 20 = 16, centred on the midpoint (3, 2). The z comes out as 0 although both
    // points have z 3.
    EXPECT_FLOAT_EQ(size, 16);
    EXPECT_FLOAT_EQ(position.x, 3);
    EXPECT_FLOAT_EQ(position.y, 2);
    EXPECT_FLOAT_EQ(position.z, 0);
    // The variables still hold 16 and (3, 2), so the zeros below prove that the call overwrites
    // them when there is no camera.
    MapSceneUtilities::CalcCameraParametersToSeePositions(nullptr, {1, 1}, {6, 4}, 1, position, size);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.y, 0);
}

TEST(MapFraming, ImmediateFramingAndCloseIn) {
    MapRig rig;
    auto s1 = rig.route->GetWaypointData("S1");
    auto s2 = rig.route->GetWaypointData("S2");
    // S1 is at (0, 0) and S2 at (6, 8). With a margin of 0.5 the size is (1 + 6) / 10 x 20 = 14,
    // which is level 0.2; in portrait the y distance of 8 plays no part.
    MapSceneUtilities::AdjustCameraToSeeWaypointsImmediately(*s1, *s2, 0.5f);
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"move (3,4) now", "size 14 now", "level 0.2"}));

    ClearTimeline();
    // The 0.5 is a zoom level this time, which converts to size 10 + 20 x 0.5 = 20, and the target
    // is the waypoint itself, not a midpoint.
    rig.director->StartRoutine(MapSceneUtilities::AdjustCameraToSeeWaypoint(s2, 0.5f, 1));
    rig.Step(1.1);
    EXPECT_EQ(TimelineLines(),
              (std::vector<std::string>{"move (6,8) over 1", "size 20 over 1", "level 0.5"}));
}

TEST(MapPlaces, ATemplatesRootThroughATurnedScaledRoot) {
    {
        // The block ends this rig before the next is built, since both publish their route under
        // the same asset path and set the same main settings.
        MapRig rig;
        engine::Transform& root = rig.pinsRoot->transform();
        root.set_localPosition({10, 0, 0});
        root.set_localRotation(90);
        root.set_localScale({2, 2, 1});
        // Scaling (6, 8) by 2 gives (12, 16), the quarter turn gives (-16, 12), and the offset of
        // 10 gives (-6, 12). No pin exists yet, so the place has to come from the template.
        auto place = MapSceneUtilities::GetWaypointPosition("S2");  // (6, 8) in the root
        ASSERT_TRUE(place.has_value());
        EXPECT_NEAR(place->x, -6, 1e-4);
        EXPECT_NEAR(place->y, 12, 1e-4);

        rig.manager->InstantiateAndShowImmediateWaypints(rig.route->GetWaypointData("S2"), 1);
        engine::Vector3 made = rig.Viewers().at("S2")->transform().position();
        EXPECT_NEAR(made.x, place->x, 1e-4) << "the pin stands where it was said to";
        EXPECT_NEAR(made.y, place->y, 1e-4);

        EXPECT_FALSE(MapSceneUtilities::GetWaypointPosition("gone").has_value());
    }
    // The waypoint is in the route but names no main pin, a different way to have no place than an
    // unknown id.
    MapRig pinless({{.id = "S1", .withPin = false}});
    EXPECT_FALSE(MapSceneUtilities::GetWaypointPosition("S1").has_value());
}

// C1 is marked as cleared in each case, so it is the one checkpoint that the skip flag can leave
// out.
TEST(MapLayout, PinsUpToAWaypoint) {
    struct Case {
        const char* name;
        const char* id;
        bool skipPassed;
        std::vector<std::string> pins;
    };
    const Case cases[] = {
        {"passed checkpoints skipped", "C2", true, {"C2", "S1", "S2"}},
        {"passed checkpoints kept", "S2", false, {"C1", "S1", "S2"}},
        {"disabled entries never", "E", true, {"C2", "E", "S1", "S2"}},
        {"an unknown id: nothing", "gone", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRig rig;
        rig.save().clearedCPList().AddFlag("C1");
        MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints(c.id, c.skipPassed);
        // The second call repeats the first and must add no pins.
        MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints(c.id, c.skipPassed);
        std::vector<std::string> made;
        for (auto& [name, viewer] : rig.Viewers()) {
            made.push_back(name);
            EXPECT_TRUE(viewer->shown);
            // A recorder's zoom starts at -1, so 1 shows that a level was really set.
            EXPECT_EQ(viewer->zoom, 1) << name;
        }
        // Viewers() is keyed by name, so the names come out sorted, not in route order. It would
        // also hide a duplicate, which is why the root's children are counted as well.
        EXPECT_EQ(made, c.pins);
        EXPECT_EQ(static_cast<size_t>(rig.pinsRoot->transform().childCount()), c.pins.size())
            << "once per id";
    }
}

TEST(MapLayout, PinsFollowTheCameraAndTheNextCheckpointShows) {
    MapRig rig;
    MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints("S1");
    // The next checkpoint after S1 is C1, whose path position of 0.2 becomes the back railer's
    // jump.
    EXPECT_TRUE(MapSceneUtilities::ShowNextCheckpointWithId("S1"));
    // Writing the field directly adds no line, so the log checked below holds 0.75 but not 0.25.
    rig.controller->level = 0.25f;
    MapSceneUtilities::SetWaypointsZoomLevel();
    for (auto& [name, viewer] : rig.Viewers()) EXPECT_EQ(viewer->zoom, 0.25f) << name;
    MapSceneUtilities::SetZoomLevelToCamera(0.75f);
    for (auto& [name, viewer] : rig.Viewers()) EXPECT_EQ(viewer->zoom, 0.75f) << name;
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"back jump 0.2", "level 0.75"}));

    // With both C2 and the credit checkpoint E cleared, nothing after S2 is left to show and the
    // call returns false.
    rig.save().clearedCPList().AddFlag("C2");
    rig.save().clearedCPList().AddFlag("E");
    EXPECT_FALSE(MapSceneUtilities::ShowNextCheckpointWithId("S2"));
}

// S1 has a record without stars, S2 a record with one star, and C1 no record, so S1 alone may
// receive the badge.
TEST(MapLayout, TheBadgeNeedsARecordWithNoStarPresented) {
    MapRig rig;
    auto& stages = rig.save().stageSaveDataList();
    stages.AddStageSaveData("S1");
    stages.AddStageSaveData("S2");
    stages.GetStageSaveData("S2")->scoreAchievement().set_num(1);
    // The pins must exist before the badge calls, because the result is read from their viewers.
    for (const char* id : {"S1", "S2", "C1"})
        rig.manager->InstantiateAndShowImmediateWaypints(rig.route->GetWaypointData(id), 1);
    for (const char* id : {"S1", "S2", "C1"}) MapSceneUtilities::TrySetNewWaypointMode(id, true);
    auto viewers = rig.Viewers();
    EXPECT_TRUE(viewers["S1"]->badge);
    EXPECT_FALSE(viewers["S2"]->badge) << "a star already presented";
    EXPECT_FALSE(viewers["C1"]->badge) << "no record";
    MapSceneUtilities::TrySetNewWaypointMode("S1", false);
    EXPECT_FALSE(viewers["S1"]->badge);
}

// The first argument drives the top menu and the second the bottom one. Form mode keeps the top
// menu, hides the bottom one, turns camera control off and makes the pins' group not interactable;
// leaving it reverses these.
TEST(MapScreen, MenusInputAndFormMode) {
    MapRig rig;
    engine::CanvasGroup* group = rig.pinsRoot->GetComponent<engine::CanvasGroup>();
    MapSceneUtilities::ControlMenuImmediately(false, true);
    MapSceneUtilities::ControlMenu(true, false);
    EXPECT_EQ(TimelineLines(),
              (std::vector<std::string>{"top hide now", "bottom show now", "top show", "bottom hide"}));

    ClearTimeline();
    MapSceneUtilities::SetShowingFormMode(true);
    EXPECT_FALSE(group->interactable());
    MapSceneUtilities::SetShowingFormMode(false);
    EXPECT_TRUE(group->interactable());
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"control off", "top show", "bottom hide",
                                                         "control on", "top show", "bottom show"}));
}

}  // namespace
}  // namespace morvella::testing
