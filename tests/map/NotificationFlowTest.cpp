// The map's entry flow on a small route: the opening of a run's first visit (farthest zoom,
// chapter banner, pointing hand, the zoom in), the rank-change notices one by one, the
// direction, and input held from the first step to the last.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/stats/StatSettings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "map/CameraAdjuster2D.h"
#include "map/MapCameraController.h"
#include "map/MapTestKit.h"
#include "map/MapWaypointData.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "map/NotificationFlow.h"
#include "online/NotificationStatDataStore.h"
#include "ui/HandArrowController.h"
#include "ui/forms/NotificationUpForm.h"

namespace morvella::testing {

/// A rank notice (the real form's setters fill nothing here): notes its kind and shows for
/// 0.5 s of real time.
class MapRecordingNotice : public NotificationUpForm {
public:
    // Tells the forms apart in the timeline; the tests expect "statistic" and "stage".
    std::string label;
    void Reflect(engine::Reflector& r) override { r("label", label); }
    // Writes one line when it appears and one when its 0.5 s are over, so the timeline shows
    // whether two notices overlap. A form with stage data adds " of a stage" to its first line.
    engine::Routine Show() override {
        CountShow();
        Note(label + " notice" + (isStageStat() ? " of a stage" : ""));
        engine::WaitForSecondsRealtime wait(0.5f);
        co_await wait;
        Note(label + " notice hidden");
    }
};
MV_REGISTER_COMPONENT(MapRecordingNotice);

namespace {

using Type = NotificationStatData::NotificationType;
using Lines = std::vector<std::string>;

// The map rig on a six-waypoint route, with the real camera controller, adjuster, hand and notice
// store looked up next to the flow under test.
struct FlowRig : MapRig {
    FlowRig() : MapRig(SixWaypoints(), 480, 960, "MapFlowRig") {
        flow = engine::FindFirstObjectOfType<NotificationFlow>();
        real = engine::FindFirstObjectOfType<MapCameraController>();
        realAdjuster = engine::FindFirstObjectOfType<CameraAdjuster2D>();
        hand = engine::FindFirstObjectOfType<HandArrowController>(true);
        store = engine::FindFirstObjectOfType<NotificationStatDataStore>();
    }
    // One step passes before the flow starts, and the timeline is cleared after it, so the lines
    // that follow belong to the flow. StartRoutine runs up to the first wait, which lets a test
    // check the held input and the zoom right after this call.
    void Play() {
        harness().Step();
        ClearTimeline();
        playing = flow->StartRoutine(flow->Play());
    }
    // True only while both the camera and the pins are blocked. False can mean that just one was
    // released, so the end state is checked on each separately.
    bool InputHeld() { return !real->isControllable() && !manager->waypointsGroup()->interactable(); }
    // Button down and button up get a step each, so neither is lost within a single frame. The
    // point is the middle of the 480 by 960 screen.
    void Press() {
        harness().MouseButton(0, true, {240, 480});
        harness().Step();
        harness().MouseButton(0, false, {240, 480});
        harness().Step();
    }
    /// Steps while the flow runs, checking input stays held; false when it did not end.
    bool RunToTheEnd(double seconds = 10) {
        // Ten seconds are 600 steps. Input is checked before each step while the flow is still
        // running, so the step in which the flow ends and gives input back is not checked.
        for (int i = 0; i < static_cast<int>(seconds * 60) && playing.IsRunning(); ++i) {
            EXPECT_TRUE(InputHeld()) << "frame " << i;
            harness().Step();
        }
        return !playing.IsRunning();
    }
    bool Saw(const std::string& line) {
        Lines lines = TimelineLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    NotificationFlow* flow = nullptr;
    MapCameraController* real = nullptr;
    CameraAdjuster2D* realAdjuster = nullptr;
    HandArrowController* hand = nullptr;
    NotificationStatDataStore* store = nullptr;
    engine::RoutineHandle playing;
};

TEST(MapEntryFlow, AFreshFirstVisitZoomsInOnTheFirstWaypointAfterTheBannerAndTheHand) {
    FlowRig rig;
    rig.Play();
    EXPECT_TRUE(rig.InputHeld()) << "from the first step";
    EXPECT_FLOAT_EQ(rig.real->GetZoomLevel(), 1) << "the farthest view";
    // The view size is 30 at zoom 1 and 10 at zoom 0, as checked again at the end.
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize(), 30);
    // The visit is marked as soon as the opening starts, not when it ends.
    EXPECT_TRUE(rig.save().reachedMapSceneForFirstTimeThisBoot());
    EXPECT_TRUE(rig.Saw("subtitle Chapter 0 shown"));
    // The checks at 0.9 s and 1.1 s enclose the end of the banner.
    rig.Step(0.9);
    EXPECT_FALSE(rig.hand->isShown()) << "armed only once the banner has gone";
    rig.Step(0.2);
    EXPECT_TRUE(rig.Saw("subtitle hidden"));
    // Now 3.0 s in, and the hand, armed after roughly one second, is just short of its 2 s; 0.2 s
    // more takes it past them.
    rig.Step(1.9);
    EXPECT_FALSE(rig.hand->isShown());
    rig.Step(0.2);
    EXPECT_TRUE(rig.hand->isShown()) << "2 s after it was armed";
    rig.Press();
    // 0.4 s plus the two steps of the press stay below the 0.5 s zoom, so the level must lie
    // strictly between the ends.
    rig.Step(0.4);
    EXPECT_FALSE(rig.hand->isShown()) << "the press hid it";
    const float during = rig.real->GetZoomLevel();
    EXPECT_GT(during, 0);
    EXPECT_LT(during, 1) << "zooming in";
    rig.Step(0.6);
    EXPECT_FLOAT_EQ(rig.real->GetZoomLevel(), 0) << "zoomed in over 0.5 s";
    ASSERT_TRUE(rig.RunToTheEnd());
    EXPECT_NEAR(rig.camera->orthographicSize(), 10, 1e-3);
    EXPECT_NE(rig.manager->GetWaypoints("S1"), nullptr) << "the first pins popped";
    Lines lines = TimelineLines();
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"top show", "bottom show"})) << "menus last";
    EXPECT_TRUE(rig.real->isControllable());
    EXPECT_TRUE(rig.realAdjuster->boundsAttraction());
    EXPECT_TRUE(rig.manager->waypointsGroup()->interactable());
}

TEST(MapEntryFlow, TheOpeningPlaysOncePerRunAndTheBannerOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool visited;
        bool chapter;
        bool banner, hand, zoom;
    };
    for (Case c : {Case{"a later visit", true, true, false, false, false},
                   Case{"chapter titles off", false, false, false, true, true}}) {
        SCOPED_TRACE(c.name);
        FlowRig rig;
        rig.save().set_reachedMapSceneForFirstTimeThisBoot(c.visited);
        rig.save().set_canShowChapter(c.chapter);
        rig.Play();
        // No banner plays in either case, so the hand's 2 s count from the start and 2.2 s is
        // enough to see it.
        rig.Step(2.2);
        EXPECT_EQ(rig.hand->isShown(), c.hand);
        // Where the hand is shown the flow waits for a press before it goes on.
        if (c.hand) rig.Press();
        ASSERT_TRUE(rig.RunToTheEnd());
        EXPECT_EQ(rig.Saw("subtitle Chapter 0 shown"), c.banner);
        // Both cases must end at zoom 0: the later visit through c.visited, although no opening
        // zoom is expected there, the other through c.zoom.
        EXPECT_EQ(rig.real->GetZoomLevel() == 0, c.zoom || c.visited);
    }
}

TEST(MapEntryFlow, APressBeforeTheHandShowsCancelsIt) {
    FlowRig rig;
    rig.save().set_canShowChapter(false);
    rig.Play();
    // Halfway through the hand's 2 s wait. The later step brings the total past 3 s, when an
    // uncancelled hand would be showing.
    rig.Step(1);
    rig.Press();
    rig.Step(2);
    EXPECT_FALSE(rig.hand->isShown());
    EXPECT_FALSE(rig.hand->willDisplay()) << "cancelled without its hide";
    EXPECT_TRUE(rig.RunToTheEnd());
}

TEST(MapEntryFlow, NoticesShowOneByOneWithBothSwitchesOnAndAreThenDone) {
    for (bool switchesOn : {true, false}) {
        SCOPED_TRACE(switchesOn ? "switches on" : "rank notices off");
        FlowRig rig;
        // Skips the opening, so the flow needs no press and the notices come without a banner or
        // hand.
        rig.save().set_reachedMapSceneForFirstTimeThisBoot(true);
        rig.save().set_enableOnlineServices(true);
        // Only this switch varies; online services stay on in both rounds.
        rig.save().set_enabledRankingNotification(switchesOn);
        auto& records = rig.store->localStatDatas();
        for (const char* name : {"Falls", "Coins", "Quiet"}) {
            auto settings = std::make_shared<StatSettings>();
            settings->playFabStatName = name;
            records.emplace_back(settings, true, 0);
        }
        // Only the first two records get a notification type. "Quiet" keeps the one it was built
        // with and must not produce a notice.
        records[0].notificationType = Type::Update;
        records[0].prevPosition = 9;
        records[0].position = 4;
        records[1].notificationType = Type::UpdateTier;
        records[1].prevPosition = 30;
        records[1].position = 12;
        rig.Play();
        ASSERT_TRUE(rig.RunToTheEnd());
        Lines notices;
        // The flow also writes other lines, such as the menus' show lines, so only those of the
        // notices are kept.
        for (const std::string& line : TimelineLines())
            if (line.find("notice") != std::string::npos) notices.push_back(line);
        // Two records give four lines, and the first "hidden" comes before the second notice
        // starts: that order is the proof that they do not overlap.
        if (switchesOn) {
            EXPECT_EQ(notices, (Lines{"statistic notice", "statistic notice hidden", "statistic notice",
                                      "statistic notice hidden"}))
                << "one at a time, the quiet record left out";
            // A type of None keeps a notice from being shown again; with the switch off the type
            // stays, so the notice is still pending.
            EXPECT_EQ(records[0].notificationType, Type::None) << "all marked done";
            EXPECT_EQ(records[1].notificationType, Type::None);
        } else {
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(records[0].notificationType, Type::Update) << "kept for a later visit";
        }
    }
}

TEST(MapEntryFlow, AStageNoticeTakesTheStageForm) {
    FlowRig rig;
    rig.harness().Step();
    // Called directly, without the rest of the entry flow. Passing a waypoint selects the stage
    // form, where the records of the test above came up in the statistic form.
    auto done =
        rig.flow->StartRoutine(rig.flow->ShowStatNotification(rig.route->GetWaypointData("S2"), 2, -1, 7));
    // Just over the 0.5 s for which the recording notice stays up.
    rig.Step(0.6);
    EXPECT_FALSE(done.IsRunning());
    EXPECT_EQ(TimelineLines(), (Lines{"stage notice of a stage", "stage notice hidden"}));
}

}  // namespace
}  // namespace morvella::testing
