/*
 * Checks that one wait object can be armed and awaited repeatedly, and that it counts real time.
 * Waiter's routine marks its progress in `passed`, which the test reads between frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "core/helpers/ReusableWaitForSeconds.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Waits on one reused instance: first unarmed, then armed twice.
class Waiter : public engine::Component {
public:
    int passed = 0;
    double armedAt = 0;
    double resumedAt = 0;

    engine::Routine Run() {
        ReusableWaitForSeconds wait;
        co_await wait;  // never armed: goes straight on
        passed = 1;
        armedAt = engine::Time::realtimeSinceStartup();
        co_await wait.SetTime(0.5f);
        resumedAt = engine::Time::realtimeSinceStartup();
        passed = 2;
        co_await wait.SetTime(0.5f);
        passed = 3;
    }
};

TEST(ReusableWaitForSecondsTest, WaitsRealTimeWhateverTheTimeScale) {
    testing::Harness harness;
    // At this scale the 31 frames below make only about 0.05 s of game time, so a wait on scaled
    // time would still be pending.
    engine::Time::set_timeScale(0.1f);
    auto* waiter = engine::SceneObject::Create("waiter")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Run());
    EXPECT_EQ(waiter->passed, 1) << "an unarmed wait does not wait";

    harness.Step(29);  // 29/60 s of real time
    EXPECT_EQ(waiter->passed, 1);
    // 31/60 s is about 0.517 s, just past the wait of 0.5 s.
    harness.Step(2);
    EXPECT_EQ(waiter->passed, 2);
    EXPECT_GE(waiter->resumedAt - waiter->armedAt, 0.5 - 1e-9);
    EXPECT_LT(waiter->resumedAt - waiter->armedAt, 0.5 + 2.0 / 60);
    harness.Step(31);
    EXPECT_EQ(waiter->passed, 3) << "the same instance re-arms";
}

}  // namespace
}  // namespace morvella
