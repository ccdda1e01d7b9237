// The process-wide stores' resets: registered once, all run when an engine ends, and the
// random generator seeded from the engine's options.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// A function-local static, built on first use, lets the resets registered below record their calls
// although their lambdas capture nothing.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

TEST(ProcessStateTest, AnEngineEndRunsEveryResetOnceInTheOrderRegistered) {
    // The static makes the registration happen once per process, even when the test is repeated,
    // and && evaluates its left side first, so "first" is registered before "second".
    static const bool registered = ProcessState::Register("first", [] { Calls().push_back("first"); }) &&
                                   ProcessState::Register("second", [] { Calls().push_back("second"); });
    ASSERT_TRUE(registered);
    // In a repeated run, engines that ended earlier may already have left calls here.
    Calls().clear();
    {
        Engine engine{EngineOptions{.assetFolder = MORVELLA_TEST_ASSETS}};
        engine.RunFrames(2);
        EXPECT_TRUE(Calls().empty()) << "nothing is reset while the engine runs";
    }
    // The engine has gone out of scope just above, and its end is what runs the resets.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first", "second"}));
}

TEST(ProcessStateTest, TheEngineStoresAreRegistered) {
    const std::vector<std::string> names = ProcessState::names();
    for (const char* store : {"random generator", "per-frame stream", "remote settings", "web service",
                              "analytics", "share sheet"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), store), names.end()) << store;
    }
}

TEST(ProcessStateTest, AnEngineSeedsTheGeneratorAndItsEndPutsTheProcessStartStateBack) {
    // Earlier tests may have drawn numbers, so the process-start state is rebuilt from the default
    // seed instead of being read as it stands.
    Random::InitState(Random::kDefaultSeed);
    const Random::State atProcessStart = Random::state();
    Random::InitState(99);
    const Random::State seeded99 = Random::state();
    // A third seed, so that neither comparison below can pass on a state merely left over.
    Random::InitState(5);
    {
        Engine engine{EngineOptions{.assetFolder = MORVELLA_TEST_ASSETS, .randomSeed = 99}};
        EXPECT_EQ(Random::state(), seeded99);
        (void)Random::Next();
    }
    // The engine was seeded with 99 and drew once, so only a reset at its end leads back to this
    // state.
    EXPECT_EQ(Random::state(), atProcessStart);
    {
        Engine engine{EngineOptions{.assetFolder = MORVELLA_TEST_ASSETS}};
        EXPECT_EQ(Random::state(), atProcessStart) << "the default seed is the process-start one";
    }
}

}  // namespace
}  // namespace engine
