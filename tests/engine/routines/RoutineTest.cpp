/*
 * Checks when routines resume, by frame number, and what ends them. A Runner's routines write a
 * mark with the current frame after a wait, the harness steps a known number of frames, and the
 * log is compared with the expected marks. Starting a routine runs it up to its first wait at
 * once; from there the frames drive it. The later tests stop routines by handle, by deactivation,
 * by destruction and by an exception, and look at the marks or at the scheduler's count.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

/// Records at which frame each step of its routines happened.
class Runner : public Component {
public:
    std::vector<std::string> log;
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine Frames() {
        Mark("start");
        co_await NextFrame();
        Mark("next");
        co_await WaitForSeconds(0.5f);
        Mark("half");
        co_await WaitForSecondsRealtime(0.25f);
        Mark("real");
    }
    bool gate = false;
    Routine Gated() {
        // The predicate reads the member through this each time it is asked, so a test opens the
        // gate by setting the field between steps.
        co_await WaitUntil([this] { return gate; });
        Mark("gate");
        co_await WaitWhile([this] { return gate; });
        Mark("ungated");
    }
    Routine Fixed() {
        co_await NextFixedStep();
        Mark(Time::inFixedTimeStep() ? "fixed-in-step" : "fixed-outside");
    }
    Routine EndOfFrameWait() {
        co_await EndOfFrame();
        Mark("end");
        co_await EndOfFrame();
        Mark("end2");
    }
    Routine Forever() {
        while (true) {
            co_await NextFrame();
            Mark("tick");
        }
    }
    Routine Short() {
        co_await NextFrame();
        Mark("short-done");
    }
    Routine Waiter(RoutineHandle other) {
        // The wait ends when the other routine is over, whether it ran to its end or was stopped.
        co_await other;
        Mark("after-other");
    }
};

struct Counter : PolledOperation {
    int left = 3;
    // True means still busy. From 3 the polls leave 2, 1 and 0, so the third one reports the end.
    bool Update() override { return --left > 0; }
};

class RoutineTest : public ::testing::Test {
protected:
    Harness harness;
    // Members are built in order of declaration, so the harness must stay above this line: the
    // object is created with its engine running.
    Runner* runner = SceneObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenFollowsGameAndRealTime) {
    harness.Step(1);  // frame 1
    runner->StartRoutine(runner->Frames());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"start@1"}));
    Time::set_timeScale(0.5f);  // half a second of game time takes 60 frames now
    harness.Step(100);
    // The first wait ends on frame 2. Half a second at half speed is one real second, 60 frames,
    // hence 62; the quarter second of real time ignores the scale and adds 15 frames, hence 77.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"start@1", "next@2", "half@62", "real@77"}));
}

TEST_F(RoutineTest, PredicatesFixedStepsAndEndOfFrame) {
    runner->StartRoutine(runner->Gated());
    runner->StartRoutine(runner->Fixed());
    runner->StartRoutine(runner->EndOfFrameWait());
    harness.Step(2);
    runner->gate = true;
    harness.Step(1);
    runner->gate = false;
    harness.Step(1);
    // A second end-of-frame wait begun at the end of frame 1 lasts until the end of frame 2. The
    // gate is opened after frame 2 and shut after frame 3, so the two predicates let go on frames
    // 3 and 4.
    EXPECT_EQ(runner->log,
              (std::vector<std::string>{"fixed-in-step@1", "end@1", "end2@2", "gate@3", "ungated@4"}));
}

TEST_F(RoutineTest, PolledOperationIsPolledOncePerFrame) {
    Counter op;
    // The runner and the counter are parameters, not captures, so the coroutine keeps them itself.
    // The counter is held by reference and must outlive the wait.
    auto wait = [](Runner* r, Counter& c) -> Routine {
        co_await WaitForOperation(c);
        r->Mark("op");
    };
    runner->StartRoutine(wait(runner, op));
    harness.Step(5);
    // Three polls at one a frame end on frame 3. A poll at the start, or two in a frame, would
    // give an earlier number.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"op@3"}));
}

TEST_F(RoutineTest, StopByHandleDeactivationAndDestruction) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    harness.Step(2);
    runner->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    harness.Step(2);
    EXPECT_EQ(runner->log.size(), 2u);

    runner->StartRoutine(runner->Forever());
    runner->sceneObject()->SetActive(false);
    // Switching the object back on does not revive the routine, so the log stays at the two ticks
    // from before.
    runner->sceneObject()->SetActive(true);
    harness.Step(2);
    EXPECT_EQ(runner->log.size(), 2u) << "deactivation stops routines";

    runner->StartRoutine(runner->Forever());
    Destroy(runner->sceneObject());
    harness.Step(3);
    EXPECT_EQ(harness.engine().routines().count(), 0);
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesOnALaterFrame) {
    RoutineHandle shortOne = runner->StartRoutine(runner->Short());
    runner->StartRoutine(runner->Waiter(shortOne));
    RoutineHandle forever = runner->StartRoutine(runner->Forever());
    runner->StartRoutine(runner->Waiter(forever));
    harness.Step(3);
    // Stopped after its tick on frame 3, the endless routine releases its waiter on frame 4.
    runner->StopRoutine(forever);
    harness.Step(2);
    std::vector<std::string> expected{"short-done@1", "after-other@2", "tick@1",
                                      "tick@2",       "tick@3",        "after-other@4"};
    std::vector<std::string> got = runner->log;
    // Both lists are sorted, so the test fixes the frame of each mark but not the order of
    // routines within a frame.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    harness.ExpectErrors("failed: boom");
    auto failing = [](Runner*) -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    runner->StartRoutine(failing(runner));
    harness.Step(2);
    EXPECT_TRUE(harness.log().Contains("failed: boom"));
    EXPECT_EQ(harness.engine().routines().count(), 0);
}

}  // namespace
}  // namespace engine
