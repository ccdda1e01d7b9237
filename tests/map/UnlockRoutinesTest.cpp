// The unlock routines on the six-waypoint route: what the camera, the railers, the pins, the
// badge, the chapter title and the camera's control are told, in order and when (real time).

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "map/MapProgressDirector.h"
#include "map/MapTestKit.h"
#include "map/MapWaypointManager.h"

namespace morvella::testing {
namespace {

using Expected = std::vector<std::pair<double, std::string>>;

// Each wait for a routine started inside another resumes a frame after it ended, so each
// step may come up to a few frames late; the time from one moment to the next is checked.
constexpr double kTolerance = 0.07;

// Checks what happened and then when. The texts are compared first and a mismatch ends the check,
// so the indices below stay in range; `expected` needs at least one entry.
void ExpectTimeline(const Expected& expected) {
    std::vector<std::string> wanted;
    for (const auto& [t, what] : expected) wanted.push_back(what);
    ASSERT_EQ(TimelineLines(), wanted);
    EXPECT_NEAR(Timeline()[0].seconds, expected[0].first, kTolerance);
    // Gaps are compared, not absolute times, so the late frames of earlier steps do not add up:
    // for 1.5 then 1.7 the gap must be within 0.07 of 0.2, even if both came late.
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_NEAR(Timeline()[i].seconds - Timeline()[i - 1].seconds,
                    expected[i].first - expected[i - 1].first, kTolerance)
            << expected[i - 1].second << " to " << expected[i].second;
}

struct Scenario {
    const char* name;
    std::function<void(MapRig&)> prepare;
    /// Starts the routine; the timeline is cleared just before.
    std::function<engine::RoutineHandle(MapRig&)> start;
    Expected expected;
    std::vector<WaypointSpec> route = SixWaypoints();
    /// The camera closed in at the end, so the controller is at level 0.
    bool closesIn = true;
};

// A star on S1: the entry flow's layout, then the direction's play.
engine::RoutineHandle PlayUnlock(MapRig& rig) {
    // The choice comes from the save data, so this also checks that StarOnS1() leads to the unlock
    // direction. PreSetup() must come before Play(): it puts railers and camera in the starting
    // layout, the "jump" and "now" entries at 0, from which Play() moves on.
    BaseProgressDirection* direction = rig.director->SelectDirectionByCurrentState();
    EXPECT_EQ(direction, rig.director->unlockedNext());
    direction->PreSetup();
    return rig.director->StartRoutine(direction->Play());
}

// The flag is copied into the returned function, which runs after this call has ended. With C1 not
// yet passed the routine heads for the checkpoint; with it passed, for S2.
std::function<void(MapRig&)> StarOnS1(bool c1Passed) {
    return [c1Passed](MapRig& rig) {
        PlayerSaveData& save = rig.save();
        save.set_currentProgressID("S1");
        save.set_highestProgressID("S1");
        save.set_canUnlockNextStage(true);
        save.stageSaveDataList().AddStageSaveData("S1");
        if (c1Passed) save.clearedCPList().AddFlag("C1");
    };
}

// Passing a checkpoint, as the checkpoint card runs it: back path 1 s, front path 0.5 s.
std::function<engine::RoutineHandle(MapRig&)> Pass(int current, int nextStage, int nextCheckpoint,
                                                   int chapter = -1) {
    // The first three numbers are places in the route, 0 to 3 for S1, C1, S2 and C2; -1 stands for
    // no such waypoint, or for no chapter title. They are copied in, as the function is run later.
    return [=](MapRig& rig) {
        return rig.director->StartRoutine(rig.director->UnlockWaypointForCheckpoint(
            current, nextStage, nextCheckpoint, chapter, 1, 0.5f, true));
    };
}

void WithS2Record(MapRig& rig) {
    rig.save().stageSaveDataList().AddStageSaveData("S2");
}

std::vector<WaypointSpec> TiedFocus() {
    // C2 gets the same focus order as S2, so order no longer puts either first, and the last
    // camera move goes to S2 at (6,8) instead of C2 at (6,16).
    std::vector<WaypointSpec> route = SixWaypoints();
    route[3].order = route[2].order;
    return route;
}

// Times add up from the steps. In the case that reveals both waypoints, 0.5 s of framing, 1 s of
// back rail, 0.2 s for C2's pin, 0.5 s of framing, 0.5 s of front rail, 0.2 s for S2's pin and 1 s
// to close in make 3.9 s.
std::vector<Scenario> Scenarios() {
    // A framing move aims at the middle of the two waypoints it joins: C1 at (0,8) and C2 at
    // (6,16) give (3,12). Sizes and levels here go together as (size - 10) / 20, so 14 is level
    // 0.2 and 16 is level 0.3. The last case moves no camera, which is why it turns `closesIn`
    // off.
    return {
        {"a star with the checkpoint first: no pins, size 10 after 1 s",
         StarOnS1(false),
         PlayUnlock,
         {{0, "event Checkpoint Reached C1"},
          {0, "front jump 0.1"},
          {0, "back jump 0.2"},
          {0, "move (0,4) now"},
          {0, "size 10 now"},
          {0, "level 0"},
          {0, "front rail 0.2 over 0.5"},
          {0.5, "move (0,8) over 1"},
          {0.5, "size 10 over 1"},
          {1.5, "level 0"}}},
        {"a star with a stage only: its pins and badge",
         StarOnS1(true),
         PlayUnlock,
         {{0, "front jump 0.1"},
          {0, "back jump 0.4"},
          {0, "move (3,4) now"},
          {0, "size 14 now"},
          {0, "level 0.2"},
          {0, "front rail 0.3 over 0.5"},
          {0.5, "S2 show"},
          {0.7, "S2 badge on"},
          {0.7, "move (6,8) over 1"},
          {0.7, "size 10 over 1"},
          {1.7, "level 0"}}},
        {"passing C1 with only a checkpoint after it",
         nullptr,
         Pass(1, -1, 3),
         {{0, "control off"},
          {0, "move (3,12) over 0.5"},
          {0, "size 16 over 0.5"},
          {0.5, "level 0.3"},
          {0.5, "back rail 0.4 over 1"},
          {1.5, "C2 show"},
          {1.7, "front rail 0.4 over 0.5"},
          {2.2, "move (6,16) over 1"},
          {2.2, "size 10 over 1"},
          {3.2, "level 0"},
          {3.2, "control on"}}},
        {"passing C1 with only a stage after it",
         WithS2Record,
         Pass(1, 2, -1),
         {{0, "control off"},
          {0, "move (3,8) over 0.5"},
          {0, "size 16 over 0.5"},
          {0.5, "level 0.3"},
          {0.5, "front rail 0.3 over 0.5"},
          {1.0, "S2 show"},
          {1.2, "S2 badge on"},
          {1.2, "move (6,8) over 1"},
          {1.2, "size 10 over 1"},
          {2.2, "level 0"},
          {2.2, "control on"}}},
        {"passing S1's way with the checkpoint before the stage",
         nullptr,
         Pass(0, 2, 1),
         {{0, "control off"},
          {0, "move (0,4) over 0.5"},
          {0, "size 10 over 0.5"},
          {0.5, "level 0"},
          {0.5, "back rail 0.2 over 1"},
          {1.5, "C1 show"},
          {1.7, "front rail 0.2 over 0.5"},
          {2.2, "move (0,8) over 1"},
          {2.2, "size 10 over 1"},
          {3.2, "level 0"},
          {3.2, "control on"}}},
        {"passing C1 with the stage first: both revealed, the camera ends on C2 (focus 1 before 2)",
         WithS2Record,
         Pass(1, 2, 3),
         {{0, "control off"},
          {0, "move (3,12) over 0.5"},
          {0, "size 16 over 0.5"},
          {0.5, "level 0.3"},
          {0.5, "back rail 0.4 over 1"},
          {1.5, "C2 show"},
          {1.7, "move (3,8) over 0.5"},
          {1.7, "size 16 over 0.5"},
          {2.2, "level 0.3"},
          {2.2, "front rail 0.3 over 0.5"},
          {2.7, "S2 show"},
          {2.9, "S2 badge on"},
          {2.9, "move (6,16) over 1"},
          {2.9, "size 10 over 1"},
          {3.9, "level 0"},
          {3.9, "control on"}}},
        {"the same with tied focus: the camera ends on the stage",
         WithS2Record,
         Pass(1, 2, 3),
         {{0, "control off"},
          {0, "move (3,12) over 0.5"},
          {0, "size 16 over 0.5"},
          {0.5, "level 0.3"},
          {0.5, "back rail 0.4 over 1"},
          {1.5, "C2 show"},
          {1.7, "move (3,8) over 0.5"},
          {1.7, "size 16 over 0.5"},
          {2.2, "level 0.3"},
          {2.2, "front rail 0.3 over 0.5"},
          {2.7, "S2 show"},
          {2.9, "S2 badge on"},
          {2.9, "move (6,8) over 1"},
          {2.9, "size 10 over 1"},
          {3.9, "level 0"},
          {3.9, "control on"}},
         TiedFocus()},
        {"a chapter title after the reveal, control back once it has hidden",
         WithS2Record,
         Pass(1, 2, -1, 1),
         {{0, "control off"},
          {0, "move (3,8) over 0.5"},
          {0, "size 16 over 0.5"},
          {0.5, "level 0.3"},
          {0.5, "front rail 0.3 over 0.5"},
          {1.0, "S2 show"},
          {1.2, "S2 badge on"},
          {1.2, "move (6,8) over 1"},
          {1.2, "size 10 over 1"},
          {2.2, "level 0"},
          {2.2, "subtitle Chapter 1 shown"},
          {3.2, "subtitle hidden"},
          {3.2, "control on"}}},
        {"the last checkpoint: its title, then both routes back to S2 in 1 s",
         nullptr,
         Pass(3, -1, -1, 1),
         {{0, "control off"},
          {0, "subtitle Chapter 3 shown"},
          {1.0, "subtitle hidden"},
          {1.0, "back rail 0.3 over 1"},
          {1.0, "front rail 0.3 over 1"},
          {2.0, "control on"}},
         SixWaypoints(),
         false},
    };
}

TEST(UnlockRoutines, TheirTimelines) {
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.name);
        MapRig rig(s.route);
        if (s.prepare) s.prepare(rig);
        ClearTimeline();
        engine::RoutineHandle routine = s.start(rig);
        // Counted in seconds, not frames: 6 leaves room past the longest timeline, 3.9 s, for the
        // frames by which steps may slip.
        rig.Step(6);
        EXPECT_FALSE(routine.IsRunning());
        ExpectTimeline(s.expected);
        if (s.closesIn) {
            EXPECT_EQ(rig.controller->level, 0) << "the controller ends at the camera's level";
        }
    }
}

TEST(UnlockRoutines, WaitInRealTime) {
    // Taken by its place in the list, the star that leads to S2 alone, so the index must follow if
    // scenarios are moved.
    const Scenario s = Scenarios()[1];
    MapRig rig(s.route);
    s.prepare(rig);
    // At half speed a routine on scaled time would need 3.4 s for its 1.7 s. Here it must be over
    // after 2.5 s, with the same timeline as at full speed. The scale is global, so the last line
    // puts it back.
    engine::Time::set_timeScale(0.5f);
    ClearTimeline();
    engine::RoutineHandle routine = s.start(rig);
    rig.Step(2.5);
    EXPECT_FALSE(routine.IsRunning());
    ExpectTimeline(s.expected);
    engine::Time::set_timeScale(1);
}

TEST(UnlockRoutines, TheStarsPinsComeAtTheCameraLevelAndKeepTheirStars) {
    MapRig rig;
    StarOnS1(true)(rig);
    ClearTimeline();
    PlayUnlock(rig);
    rig.Step(2);
    auto viewers = rig.Viewers();
    // Stops the test if S2 has no pin, as the lookups below go straight through the entry.
    ASSERT_TRUE(viewers.contains("S2"));
    // The layout frames S1 and S2 at size 14, which is level 0.2. The pin appears while that
    // framing holds, and its zoom still reads 0.2 after the camera has closed in to level 0.
    EXPECT_NEAR(viewers["S2"]->zoom, 0.2f, 1e-5) << "the level after the layout's framing";
    EXPECT_EQ(viewers["S2"]->stars, 0) << "the new record's presented stars";
    EXPECT_TRUE(viewers["S2"]->badge);
    EXPECT_FALSE(viewers.contains("C1")) << "a passed checkpoint gets no pin";
}

}  // namespace
}  // namespace morvella::testing

namespace morvella::testing {
namespace {

// What the route does not give is skipped with one warning, and the rest goes on.
TEST(UnlockRoutines, MissingWaypointsAreSkippedWithOneWarning) {
    struct Case {
        const char* name;
        std::vector<WaypointSpec> route;
        std::function<engine::RoutineHandle(MapRig&)> run;
        const char* warning;
        std::vector<std::string> lines;
    };
    // With nothing written to the save data, the choice must fall on the starting-up direction.
    // PreSetup() comes before Play() here too.
    auto startUp = [](MapRig& rig) {
        BaseProgressDirection* d = rig.director->SelectDirectionByCurrentState();
        EXPECT_EQ(d, rig.director->startingUp());
        d->PreSetup();
        return rig.director->StartRoutine(d->Play());
    };
    // The second route still gets its camera, front railer, pin and badge for S1; only the
    // checkpoint's part drops out. The third turns the chapter title off, so just the control
    // entries remain: control comes back even though there is no stage to return to.
    const Case cases[] = {
        {"an empty route", {}, startUp, "the route is empty", {}},
        {"no checkpoint after the first waypoint",
         {{.id = "S1", .position = {2, 4}, .pathPosition = 0.1f}, {.id = "S2"}},
         startUp,
         "no checkpoint follows the first waypoint 'S1'",
         {"camera at (2,4) level 0", "front jump 0.1", "S1 show", "S1 badge on"}},
        {"the last checkpoint without a stage before it",
         {{.id = "C1", .type = WaypointType::Checkpoint, .showChapter = false}, {.id = "S1"}},
         Pass(0, -1, -1),
         "no stage comes before the last checkpoint 'C1'",
         {"control off", "control on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRig rig(c.route);
        // Cleared after the map is built, so only the run's own warnings count.
        rig.harness().log().Clear();
        ClearTimeline();
        engine::RoutineHandle routine = c.run(rig);
        rig.Step(3);
        EXPECT_FALSE(routine.IsRunning());
        // Together the two counts say that one entry of warning level or above was logged and that
        // it is the expected one; a second complaint or an error fails the case.
        EXPECT_EQ(rig.harness().log().CountAtLeast(engine::LogLevel::Warning), 1);
        EXPECT_EQ(rig.harness().log().Count(c.warning), 1);
        EXPECT_EQ(TimelineLines(), c.lines);
    }
}

}  // namespace
}  // namespace morvella::testing
