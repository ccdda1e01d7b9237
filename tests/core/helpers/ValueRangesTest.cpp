/*
 * Tests the range types, the countdown timer, the random helpers and the stack of generator
 * states. The random tests share the global engine::Random, so each sets its state before drawing:
 * some pin the next draw with StateYielding, others seed the generator and compare or replay whole
 * sequences.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MinMax.h"
#include "core/helpers/MinMaxI.h"
#include "core/helpers/RNGStateStack.h"
#include "core/helpers/RandomTestSupport.h"
#include "core/helpers/SimpleTimer.h"
#include "engine/core/Random.h"

namespace morvella {
namespace {

using testing::StateYielding;

struct RangeCase {
    const char* name;
    float min, max, value;
    float clamp;
    bool contains;
    float inverseLerp;
};

TEST(MinMaxTest, ClampContainsAndInverseLerp) {
    // With the ends reversed, 5 is below min and clamps to 20 before max is considered, and (5 -
    // 20) / (10 - 20) = 1.5 is then limited to 1. Equal ends give 0 instead of dividing by zero.
    const RangeCase cases[] = {
        {"inside", 10, 20, 15, 15, true, 0.5f}, {"below", 10, 20, 5, 10, false, 0},
        {"above", 10, 20, 25, 20, false, 1},    {"on the upper end", 10, 20, 20, 20, true, 1},
        {"equal ends", 3, 3, 3, 3, true, 0},    {"reversed ends test min first", 20, 10, 5, 20, false, 1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MinMax range(c.min, c.max);
        EXPECT_FLOAT_EQ(range.Clamp(c.value), c.clamp);
        EXPECT_EQ(range.Contains(c.value), c.contains);
        EXPECT_FLOAT_EQ(range.InverseLerp(c.value), c.inverseLerp);
    }
}

TEST(MinMaxTest, LerpClampsItsParameterAndSetMinMaxChains) {
    MinMax range(10, 20);
    EXPECT_FLOAT_EQ(range.Lerp(0.25f), 12.5f);
    EXPECT_FLOAT_EQ(range.Lerp(-1), 10);
    EXPECT_FLOAT_EQ(range.Lerp(2), 20);
    EXPECT_FLOAT_EQ(MinMax(20, 10).width(), 10);
    // Both calls must act on `range` itself and not on a copy, or the min() of 4 below would not
    // hold.
    EXPECT_FLOAT_EQ(range.SetMinMax(1, 2).SetMinMax(4, 8).width(), 4);
    EXPECT_FLOAT_EQ(range.min(), 4);
}

TEST(MinMaxTest, RandomIncludesBothEndsAndIntegerRangeExcludesTheTop) {
    engine::Random::set_state(StateYielding(testing::kDrawOfOne));
    EXPECT_FLOAT_EQ(MinMax(10, 20).random(), 20);
    engine::Random::set_state(StateYielding(testing::kDrawOfZero));
    EXPECT_FLOAT_EQ(MinMax(10, 20).random(), 10);

    engine::Random::InitState(7);
    std::set<int> seen;
    // The seed is fixed, so the outcome repeats on each run; 2000 draws are ample to hit all ten
    // values.
    for (int i = 0; i < 2000; ++i) seen.insert(MinMaxI(10, 20).random());
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 19);
    EXPECT_EQ(seen.size(), 10u);

    std::set<int> truncated;
    // The ends are truncated before the draw, giving 3 up to but not including 5. Truncating the
    // drawn value instead would let 5 through. In the same way 2.5 to 2.7 becomes 2 to 2, an empty
    // range that yields its min.
    for (int i = 0; i < 200; ++i) truncated.insert(MinMax(3.9f, 5.9f).randomInt());
    EXPECT_EQ(truncated, (std::set<int>{3, 4}));
    EXPECT_EQ(MinMax(2.5f, 2.7f).randomInt(), 2);
    EXPECT_EQ(MinMaxI(4, 4).random(), 4);
}

TEST(MinMaxITest, IntegerOperationsAndFloatInterpolation) {
    MinMaxI range(3, 5);
    EXPECT_EQ(range.width(), 2);
    EXPECT_EQ(MinMaxI(5, 3).width(), 2);
    EXPECT_EQ(range.Clamp(1), 3);
    EXPECT_EQ(range.Clamp(9), 5);
    EXPECT_EQ(range.Clamp(4), 4);
    // Contains takes a float and counts the upper end as inside, although random() leaves it out.
    EXPECT_TRUE(range.Contains(4.5f));
    EXPECT_TRUE(range.Contains(5.0f));
    EXPECT_FALSE(range.Contains(5.01f));
    EXPECT_FLOAT_EQ(range.Lerp(0.25f), 3.5f);
    EXPECT_FLOAT_EQ(range.InverseLerp(4.5f), 0.75f);
    EXPECT_FLOAT_EQ(MinMaxI(2, 2).InverseLerp(2), 0);
}

TEST(SimpleTimerTest, CountsDownAndReportsTheFinishOnce) {
    // A timer that was never set counts as finished, yet its progress is 0 and Update reports no
    // finish.
    SimpleTimer fresh;
    EXPECT_TRUE(fresh.HasFinished());
    EXPECT_FLOAT_EQ(fresh.GetProgress(), 0);
    EXPECT_FALSE(fresh.Update(0.1f));

    SimpleTimer timer;
    timer.set_time(1);
    struct Step {
        bool finishedNow;
        float progress;
        bool hasFinished;
    };
    // Over 1 s, steps of 0.6 give progress 0.6 and then 1.2, held at 1. Update is true only in the
    // step that reaches the end, while HasFinished stays true afterwards.
    const Step steps[] = {{false, 0.6f, false}, {true, 1, true}, {false, 1, true}};
    for (const Step& step : steps) {
        EXPECT_EQ(timer.Update(0.6f), step.finishedNow);
        EXPECT_NEAR(timer.GetProgress(), step.progress, 1e-6);
        EXPECT_EQ(timer.HasFinished(), step.hasFinished);
    }
    timer.set_time(2);
    EXPECT_FLOAT_EQ(timer.time(), 2);
    EXPECT_FLOAT_EQ(timer.GetProgress(), 0);
}

TEST(RandomHelpersTest, SignAndColourComeFromTheGlobalGeneratorInOrder) {
    engine::Random::set_state(StateYielding(testing::kDrawOfOne));
    EXPECT_EQ(MVGlobalUtility::RandomOneOrMinusOne(), 1);
    engine::Random::set_state(StateYielding(testing::kDrawOfZero));
    EXPECT_EQ(MVGlobalUtility::RandomOneOrMinusOne(), -1);

    engine::Random::InitState(99);
    // Rewinding to this state makes RandomColor use the same four draws, which fixes the channel
    // order r, g, b, a. With ranges of 0 to 1 each channel equals its draw.
    const engine::Random::State start = engine::Random::state();
    float draws[4];
    for (float& d : draws) d = engine::Random::value();
    engine::Random::set_state(start);
    const engine::Color c = MVGlobalUtility::RandomColor(0, 1, 0, 1);
    EXPECT_FLOAT_EQ(c.r, draws[0]);
    EXPECT_FLOAT_EQ(c.g, draws[1]);
    EXPECT_FLOAT_EQ(c.b, draws[2]);
    EXPECT_FLOAT_EQ(c.a, draws[3]);
}

TEST(RNGStateStackTest, RestoringAPushedStateReplaysTheSameDraws) {
    // Popping an empty stack gives a default State and does not fail.
    EXPECT_EQ(RNGStateStack::Pop(), engine::Random::State{});
    EXPECT_FALSE(RNGStateStack::isStacked());

    engine::Random::InitState(1234);
    // Draws once through each kind of helper and joins the results, so one string comparison
    // covers the whole sequence.
    auto draw = [] {
        std::string out;
        const int pool[] = {1, 2, 3, 4, 5};
        out += std::to_string(MinMax(0, 1).random()) + " ";
        out += std::to_string(MinMaxI(0, 100).random()) + " ";
        out += std::to_string(MVGlobalUtility::RandomOneOrMinusOne()) + " ";
        engine::Color c = MVGlobalUtility::RandomColor(0, 1, 0.5f, 1);
        out += std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b) + std::to_string(c.a) + " ";
        out += std::to_string(*MVGlobalExtensions::E_Random(pool));
        return out;
    };
    RNGStateStack::Push(engine::Random::state());
    EXPECT_TRUE(RNGStateStack::isStacked());
    const std::string first = draw();
    engine::Random::set_state(RNGStateStack::Pop());
    EXPECT_FALSE(RNGStateStack::isStacked());
    EXPECT_EQ(draw(), first);
    // Without another restore the draws go on from the advanced state, which shows that the match
    // above came from the restored one.
    EXPECT_NE(draw(), first);

    RNGStateStack::Push({1, 2, 3, 4});
    RNGStateStack::Push({5, 6, 7, 8});
    EXPECT_EQ(RNGStateStack::Pop(), (engine::Random::State{5, 6, 7, 8}));
}

}  // namespace
}  // namespace morvella
