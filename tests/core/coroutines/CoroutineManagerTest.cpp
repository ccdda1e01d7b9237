/*
 * Runs routines through the coroutine manager and the static holder, and checks on which frame
 * their callbacks come and what remains in the manager's log. Time passes only through
 * `harness.Step`, so frame numbers can be compared exactly or within a small margin. Callbacks of
 * managed runs arrive during a later step, not inside `RunCoroutine`. The remaining tests cover
 * parts that build on time or on gates: the timer flag, the hash condition and the commands that
 * set animator parameters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/commands/AnimatorCommand.h"
#include "core/commands/SimpleBoolAnimator.h"
#include "core/coroutines/CommonCoroutines.h"
#include "core/coroutines/CoroutineHolder.h"
#include "core/coroutines/GlobalCoroutineManager.h"
#include "core/flags/FlagSystem.h"
#include "core/flags/TimerFlag.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "stage/activation/ActivationCaster.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::Routine;

class CoroutineManagerTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the harness has to stand before
    // `manager`, whose initialiser creates a scene object.
    morvella::testing::Harness harness;
    GlobalCoroutineManager* manager =
        engine::SceneObject::Create("manager")->AddComponent<GlobalCoroutineManager>();
    std::vector<std::string> heard;
    // The text is copied into the callback, but the frame number is read when the callback runs,
    // so "finish@2" tells when it was called and not when it was made.
    BaseCoroutineManager::Callback Note(std::string what) {
        return [this, what] { heard.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    }
};

// Suspends every frame and has no way out, so a run of it ends only by an abort or with its host.
Routine Forever() {
    while (true) co_await engine::NextFrame();
}
// The `co_return` is what makes this a coroutine; it ends without ever suspending, the shortest
// run the manager can be given.
Routine NeverWaits() {
    co_return;
}

TEST_F(CoroutineManagerTest, FinishCallbackFollowsTheRoutineOnALaterFrame) {
    EXPECT_EQ(BaseCoroutineManager::instance(), manager);
    harness.Step(1);
    // Even a routine that does not wait must report on a later frame, so a caller can store the
    // returned handle before any callback runs.
    manager->RunCoroutine(&NeverWaits, Note("finish"), Note("abort"));
    EXPECT_TRUE(heard.empty()) << "never during RunCoroutine";
    manager->RunCoroutine(&CommonCoroutines::Wait, 0.5f, Note("waited"), nullptr);
    harness.Step(40);
    // The runs start after frame 1, so "finish@2" is the very next frame. Half a second is 30
    // frames of 1/60 s, and the second callback comes at 32, once the wait is over.
    EXPECT_EQ(heard, (std::vector<std::string>{"finish@2", "waited@32"}));
    // Ended runs leave the running list but stay in the log.
    EXPECT_EQ(manager->runCoroutineInfoQueue().size(), 2u);
    EXPECT_TRUE(manager->runningCoroutineInfos().empty());
}

TEST_F(CoroutineManagerTest, AbortCallsOnAbortOnceAndOnlyForItsOwnHandle) {
    engine::RoutineHandle run = manager->RunCoroutine(&Forever, Note("finish"), Note("abort"));
    harness.Step(2);
    // An id that belongs to no run: the abort must pass without touching the run in progress.
    manager->AbortCoroutine(engine::RoutineHandle(run.id() + 1000));
    harness.Step(1);
    EXPECT_TRUE(heard.empty());
    manager->AbortCoroutine(run);
    harness.Step(3);
    manager->AbortCoroutine(run);  // ended: matches nothing
    harness.Step(1);
    // The single line shows three things: the abort came on the frame after the request, the
    // finish callback did not follow it, and the second abort of the same handle did nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"abort@4"}));
    const auto& log = manager->runCoroutineInfoQueue();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log.back()->isAborted);
    // An aborted run counts as finished too, so `IsFinished` alone does not mean the routine
    // reached its end.
    EXPECT_TRUE(log.back()->IsFinished);
}

TEST_F(CoroutineManagerTest, LogKeepsTheLastSixteenAndADestroyedManagerCallsNothing) {
    for (int i = 0; i < 17; ++i) manager->RunCoroutine(&NeverWaits, nullptr, nullptr);
    harness.Step(2);
    // This refers to the manager's own queue, so it must not be read after the manager is
    // destroyed below.
    const auto& log = manager->runCoroutineInfoQueue();
    ASSERT_EQ(log.size(), 16u);
    // Seventeen runs leave sixteen entries. A distance of 15 between first and last shows that
    // they are consecutive and that the one dropped was at an end of the sequence, not in its
    // middle.
    EXPECT_EQ(log.back()->RunIdx - log.front()->RunIdx, 15);

    manager->RunCoroutine(&Forever, Note("finish"), Note("abort"));
    engine::Destroy(manager->sceneObject());
    harness.Step(3);
    EXPECT_TRUE(heard.empty());
}

// One `SetFor` call, timed in seconds from the start of its case. The steps of a case must be in
// rising time order, because the test advances by the difference between them.
struct FlagStep {
    float atSeconds;
    float setTime;
    bool setValue;
    bool overrideCurrent;
};

TEST_F(CoroutineManagerTest, TimerFlagCountdownsAndOverride) {
    struct Case {
        const char* name;
        std::vector<FlagStep> sets;
        float checkAt;
        bool expected;
    };
    // In "secondIgnored" the call at 0.5 s is refused, so the flag falls at 1.0 and is false at
    // 1.1; had it counted, the flag would have lasted until 1.5. In "overrideRemembersTrue" the
    // override at 0.5 s finds the flag true and returns to that, so it is still true at 3.0.
    for (const Case& c :
         {Case{"onFor1s", {{0, 1, true, false}}, 0.5f, true},
          Case{"secondIgnored", {{0, 1, true, false}, {0.5f, 1, true, false}}, 1.1f, false},
          Case{"overrideRemembersTrue", {{0, 1, true, false}, {0.5f, 1, true, true}}, 3.0f, true}}) {
        TimerFlag* flag = engine::SceneObject::Create(c.name)->AddComponent<TimerFlag>();
        float now = 0;
        for (const FlagStep& step : c.sets) {
            // Adding 0.5 before the cast rounds to the nearest frame; without it a float just
            // under 36 would be cut to 35.
            harness.Step(static_cast<int>((step.atSeconds - now) * 60 + 0.5f));
            now = step.atSeconds;
            flag->SetFor(step.setTime, step.setValue, step.overrideCurrent);
        }
        harness.Step(static_cast<int>((c.checkAt - now) * 60 + 0.5f));
        EXPECT_EQ(flag->GetFlag(), c.expected) << c.name;
    }
}

TEST_F(CoroutineManagerTest, GatesPerHash) {
    struct Case {
        HashCondition::ConditionType type;
        std::vector<int> hashes;
        std::vector<bool> expected;
    };
    using T = HashCondition::ConditionType;
    for (const Case& c :
         {Case{T::EachFirst, {5, 7, 5}, {true, true, false}},
          Case{T::OnlyFirst, {5, 7, 5}, {true, false, false}}, Case{T::OnlySecond, {5, 5}, {true, true}}}) {
        // A gate remembers the hashes it has seen, so each case needs a new one. For 5, 7, 5,
        // `EachFirst` refuses only the repeated 5, while `OnlyFirst` passes the first call and
        // refuses 7 as well.
        HashCondition gate;
        gate.set_condition(c.type);
        std::vector<bool> got;
        for (int h : c.hashes) got.push_back(gate.AddAndCheck(h));
        EXPECT_EQ(got, c.expected) << static_cast<int>(c.type);
    }
}

}  // namespace
}  // namespace morvella

namespace morvella {
namespace {

TEST_F(CoroutineManagerTest, WaitWithTimeScaleWaitsTheTimeTimesTheScaleAtItsStart) {
    struct Case {
        const char* what;
        float scale;
        float seconds;
        int frames;  // 1/60 s each, scaled by `scale`
    };
    // At half speed the plain wait of 1 s takes 120 frames, while the scaled one waits 1 * 0.5 =
    // 0.5 scaled seconds, or 60 frames. At double speed 0.5 s takes 15 frames plain and 30 scaled.
    for (const Case& c :
         {Case{"full speed", 1, 1, 60}, Case{"half speed", 0.5f, 1, 60}, Case{"double speed", 2, 0.5f, 30}}) {
        SCOPED_TRACE(c.what);
        engine::Time::set_timeScale(c.scale);
        engine::RoutineHandle plain = manager->StartRoutine(CommonCoroutines::Wait(c.seconds));
        engine::RoutineHandle scaled = manager->StartRoutine(CommonCoroutines::WaitWithTimeScale(c.seconds));
        // Zero means not ended yet, which is why the loop counts from 1. A routine that outlasts
        // the 400 frames leaves its zero and fails the comparison.
        int plainFrames = 0, scaledFrames = 0;
        for (int frame = 1; frame <= 400; ++frame) {
            harness.Step(1);
            if (!plainFrames && !plain.IsRunning()) plainFrames = frame;
            if (!scaledFrames && !scaled.IsRunning()) scaledFrames = frame;
        }
        // Wait counts scaled seconds; the other waits `seconds * scale` of them.
        EXPECT_NEAR(plainFrames, c.seconds / c.scale * 60, 1.5);
        EXPECT_NEAR(scaledFrames, c.frames, 1.5);
    }
    // The time scale is static and would outlive this test's loop, so it is put back to normal
    // speed.
    engine::Time::set_timeScale(1);
}

TEST(CoroutineHolderTest, HostsStaticRoutinesTimersAndStepsUntilItIsSwitchedOff) {
    morvella::testing::Harness harness;
    auto* holder = engine::SceneObject::Create("holder")->AddComponent<CoroutineHolder>();
    ASSERT_EQ(CoroutineHolder::instance(), holder);
    int timerAt = -1, steps = 0, foreverSteps = 0;
    const int start = engine::Time::frameCount();
    CoroutineHolder::StartStaticCoroutine(
        CoroutineHolder::Timer(0.5f, [&] { timerAt = engine::Time::frameCount(); }));
    engine::RoutineHandle stepping =
        CoroutineHolder::StartStaticCoroutine(CoroutineHolder::Step(0.25f, [&] { ++steps; }));
    CoroutineHolder::StartStaticCoroutine(CoroutineHolder::Step(0.25f, [&] { ++foreverSteps; }));
    // A step of 0.25 s is 15 frames, so calls fall near frames 15, 30, 45 and 60; the 61st frame
    // leaves room for the last. Thirty more frames bring two further calls, near 75 and 90, to the
    // routine that was not stopped.
    harness.Step(61);
    EXPECT_NEAR(timerAt - start, 30, 1.5);
    EXPECT_EQ(steps, 4);
    CoroutineHolder::StopStaticCoroutine(stepping);
    harness.Step(30);
    EXPECT_EQ(steps, 4) << "stopped";
    EXPECT_EQ(foreverSteps, 6);
    // Left running, the endless stepper would add about four calls in the next 60 frames, so an
    // unchanged count proves it has stopped.
    holder->set_enabled(false);
    harness.Step(60);
    EXPECT_EQ(foreverSteps, 6) << "a host switched off stops its routines";
}

// The caster's two events both call `SetValue` on the same object and differ only in the argument
// stored in the data. The bool is read straight after each call with no step between, so the
// binding has to act within `Activate` and `Disactivate` themselves.
TEST(SimpleBoolAnimatorTest, ASceneBindingSetsItsBool) {
    morvella::testing::Harness harness;
    auto description = nlohmann::json::parse(R"({"name": "Door", "components": [
        {"type": "Animator", "_controller": "commands/Gate"},
        {"type": "SimpleBoolAnimator", "_animator": "Door", "_paramName": "Angry"},
        {"type": "ActivationCaster",
         "onActivate": [{"target": "Door", "method": "SetValue", "argument": true}],
         "onDisactivate": [{"target": "Door", "method": "SetValue", "argument": false}]}]})");
    engine::SceneObject* door = engine::Instantiate(std::make_shared<engine::Template>(description));
    ASSERT_NE(door, nullptr);
    auto* animator = door->GetComponent<engine::Animator>();
    auto* caster = door->GetComponent<ActivationCaster>();
    harness.Step(1);
    EXPECT_FALSE(animator->GetBool("Angry"));
    caster->Activate();
    EXPECT_TRUE(animator->GetBool("Angry"));
    caster->Disactivate();
    EXPECT_FALSE(animator->GetBool("Angry"));
}

TEST(AnimatorCommandTest, SetsItsParameterOnlyWhenTheGateLetsTheHashThrough) {
    morvella::testing::Harness harness;
    auto* animator = engine::SceneObject::Create("animated")->AddComponent<engine::Animator>();
    animator->set_controller(engine::Assets::Get<engine::AnimatorController>("commands/Gate"));
    AnimatorCommand command;
    engine::ReadContext context("command");
    // The command is filled from JSON as scene data would fill it, including the nested gate that
    // decides which hashes get through.
    ReadFields(nlohmann::json{{"_parameterName", "Angry"},
                              {"_parameterType", 2},
                              {"_boolValue", true},
                              {"_condition", {{"_condition", 2}}}},
               command, context);
    command.Execute(animator, 11);
    EXPECT_TRUE(animator->GetBool("Angry"));
    // The bool is cleared by hand so that a refused second call can be told from one that set it
    // again. Hash 11 passes once and is then refused; 12 is new to the gate and passes.
    animator->SetBool("Angry", false);
    command.Execute(animator, 11);
    EXPECT_FALSE(animator->GetBool("Angry")) << "the same hash is refused";
    command.Execute(animator, 12);
    EXPECT_TRUE(animator->GetBool("Angry"));
}

}  // namespace
}  // namespace morvella
