/*
 * Drives the engine frame by frame with chosen frame lengths and counts the fixed steps a
 * component receives. Scaled frame time has to turn into whole steps, with the remainder carried
 * to later frames, up to a limit on the steps and on the time one frame may feed. Other tests
 * check the scaled and unscaled clocks, and that the random generator can be saved, replayed and
 * kept within its bounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

// Records what the loop does to a component: how often it steps, and which delta time it sees
// inside a step.
class StepCounter : public Component {
public:
    int fixedSteps = 0;
    float deltaInStep = 0;

protected:
    void FixedUpdate() override {
        ++fixedSteps;
        deltaInStep = Time::deltaTime();
    }
};

// Frames of `frameSeconds` at `timeScale` against a step of `fixedDeltaTime`: the steps of
// each frame follow `pattern` (repeated) for all `frames` frames, none slipped or doubled.
struct StepCase {
    const char* name;
    double frameSeconds;
    float timeScale;
    float fixedDeltaTime;
    int frames;
    std::vector<int> pattern;
};

// GoogleTest finds this by argument-dependent lookup and shows a case by its name instead of its
// raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, EveryFrameRunsTheStepsOfItsScaledTime) {
    const StepCase& c = GetParam();
    Harness harness;
    StepCounter* counter = SceneObject::Create("counter")->AddComponent<StepCounter>();
    Time::set_timeScale(c.timeScale);
    Time::set_fixedDeltaTime(c.fixedDeltaTime);
    for (int frame = 0; frame < c.frames; ++frame) {
        // Counting per frame rather than in total catches a step that slips into the next frame
        // and is made up for there.
        const int before = counter->fixedSteps;
        harness.Step(1, c.frameSeconds);
        // At half speed a 1/60 s frame feeds 1/120 s against a step of 1/60 s, so steps come as 0,
        // 1, 0, 1. The long runs, 18000 frames at sixty per second, let rounding errors add up
        // until they would shift a step.
        ASSERT_EQ(counter->fixedSteps - before, c.pattern[frame % c.pattern.size()]) << "frame " << frame;
    }
    // The paused case takes no step, so there is no recorded delta to compare. Elsewhere
    // deltaTime() inside a step has to be the fixed step, not the length of the frame.
    if (counter->fixedSteps > 0) {
        EXPECT_FLOAT_EQ(counter->deltaInStep, c.fixedDeltaTime);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimes, FixedStepTest,
    ::testing::Values(StepCase{"sixtyFps", 1.0 / 60, 1.0f, 1.0f / 60, 60 * 60 * 5, {1}},
                      StepCase{"thirtyFps", 1.0 / 30, 1.0f, 1.0f / 60, 30 * 60 * 5, {2}},
                      StepCase{"hundredTwentyFps", 1.0 / 120, 1.0f, 1.0f / 60, 120 * 60, {0, 1}},
                      StepCase{"halfSpeed", 1.0 / 60, 0.5f, 1.0f / 60, 60 * 60, {0, 1}},
                      StepCase{
                          "slowMotion", 1.0 / 60, 0.1f, 1.0f / 60, 60 * 60, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                      StepCase{"slowMotionFineStep", 1.0 / 60, 0.1f, 1.0f / 600, 60 * 60, {1}},
                      StepCase{"paused", 1.0 / 60, 0.00000001f, 1.0f / 60, 600, {0}},
                      StepCase{"doubleRateStep", 1.0 / 60, 1.0f, 1.0f / 120, 60 * 60, {2}},
                      StepCase{"fiftyHertzStep", 1.0 / 100, 1.0f, 1.0f / 50, 100 * 60, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLoopTest, AFrameRunsAtMostTheCappedStepsAndDropsTheRest) {
    Harness harness;
    StepCounter* counter = SceneObject::Create("counter")->AddComponent<StepCounter>();
    Time::set_fixedDeltaTime(1.0f / 1000);
    harness.Step(1, 1.0 / 3);  // 333 steps of scaled time
    EXPECT_EQ(counter->fixedSteps, Engine::kMaxStepsPerFrame);
    // 1/60 s holds 16 whole steps of 1 ms; steps left over from the 333 before would raise the
    // count.
    harness.Step(1, 1.0 / 60);
    EXPECT_EQ(counter->fixedSteps, Engine::kMaxStepsPerFrame + 16) << "nothing carried over the cap";
}

TEST(FrameLoopTest, TimeAdvancesScaledAndUnscaled) {
    Harness harness;
    Time::set_timeScale(0.5f);
    // Sixty frames of 1/60 s make one real second and, at half speed, half a scaled one.
    harness.Step(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 120, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6);
}

TEST(FrameLoopTest, ALongFrameFeedsAtMostTheMaximumStepTime) {
    Harness harness;
    StepCounter* counter = SceneObject::Create("counter")->AddComponent<StepCounter>();
    harness.Step(1, 2.0);  // a two-second hitch
    // Two seconds would be 120 steps of 1/60 s; a third of a second is 20.
    EXPECT_EQ(counter->fixedSteps, 20) << "1/3 s of catch-up at most";
}

TEST(RandomTest, RestoredStateRepeatsTheSameDraws) {
    Random::InitState(1234);
    // One draw before saving, so that the saved state lies in mid-sequence and is not just the
    // seed's. The replay below has to mix whole and fractional draws in the same order.
    Random::Range(0, 10);
    Random::State saved = Random::state();
    std::vector<float> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(i % 2 ? Random::Range(-1.0f, 1.0f) : float(Random::Range(0, 5)));
    Random::set_state(saved);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(first[i], i % 2 ? Random::Range(-1.0f, 1.0f) : float(Random::Range(0, 5))) << "draw " << i;
}

TEST(RandomTest, RangesKeepTheirBounds) {
    Random::InitState(7);
    bool sawFive = false;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(0, 5);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        // The upper bound of a whole-number range is excluded, so 5 is the highest value of
        // Range(-5, 6) and has to turn up. The fractional range above may reach its upper bound.
        sawFive |= Random::Range(-5, 6) == 5;
    }
    EXPECT_TRUE(sawFive);
    EXPECT_EQ(Random::Range(3, 3), 3) << "an empty range gives its lower end";
    // A reversed range gives its first argument, as an empty one does.
    EXPECT_EQ(Random::Range(4, 1), 4);
}

}  // namespace
}  // namespace engine
