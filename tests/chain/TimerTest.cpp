/*
 * Runs a Timer frame by frame, records the game time of each firing, and checks the gaps between
 * them and the silence at time scale 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "chain/Timer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

TEST(TimerTest, FiresOnItsFirstFrameThenEveryOneToTwoSecondsAndNeverWhileTimeStands) {
    testing::Harness harness;
    // A fixed seed makes the random intervals the same on each run.
    engine::Random::InitState(7);
    auto* timer = engine::SceneObject::Create("Timer")->AddComponent<Timer>();
    std::vector<float> firedAt;
    timer->timerEvent().AddListener([&] { firedAt.push_back(engine::Time::time()); });

    harness.Step(1);
    ASSERT_EQ(firedAt.size(), 1u) << "next starts at 0";
    // 720 frames are 12 s: gaps of 1 s give at most 12 more firings, 13 with the first.
    harness.Step(60 * 12);
    ASSERT_GE(firedAt.size(), 6u);
    ASSERT_LE(firedAt.size(), 13u);
    const float frame = 1.0f / 60;
    for (std::size_t i = 1; i < firedAt.size(); ++i) {
        const float interval = firedAt[i] - firedAt[i - 1];
        // A firing can only land on a frame, so the bounds allow for frame steps and rounding.
        EXPECT_GE(interval, 1 - frame / 2) << "interval " << i;
        EXPECT_LE(interval, 2 + frame * 2.5f) << "interval " << i;
    }

    const std::size_t fired = firedAt.size();
    engine::Time::set_timeScale(0);
    harness.Step(60 * 10);
    EXPECT_EQ(firedAt.size(), fired);
}

}  // namespace
}  // namespace morvella
