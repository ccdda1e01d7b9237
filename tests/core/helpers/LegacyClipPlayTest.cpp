/*
 * Checks the routine that plays a legacy clip and reports when it has finished. On game time it
 * starts the clip and ends at once, leaving the rest to the engine without a completion call. On
 * real time it stays alive, moves the clip by its own clock whatever the time scale, and calls
 * back one frame after the end. The tests step the harness at 60 frames a second and read the
 * object's x as the measure of progress.
 */
#include <gtest/gtest.h>

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::LegacyAnimation;
using engine::SceneObject;
using engine::Time;
using testing::Harness;

/// A player whose clip "Open" moves the object from x 0 to x 10 in half a second, and "Spin"
/// does the same over one second, looping.
struct Lid {
    SceneObject* object;
    LegacyAnimation* animation;
    int completions = 0;
    // Stays -1 until the callback runs, so it cannot be mistaken for a real frame.
    int completedFrame = -1;
    float x() const { return object->transform().localPosition().x; }
};

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->set_name(name);
    // The curve is linear, so x is ten times the share of the clip that has played.
    clip->AddCurve({"", "position.x", "", AnimationCurve::Linear(0, 0, length, 10)});
    clip->set_length(length);
    clip->set_loop(loop);
    return clip;
}

void MakeLid(Lid& lid) {
    lid.object = SceneObject::Create("Lid");
    lid.animation = lid.object->AddComponent<LegacyAnimation>();
    lid.animation->AddClip(Clip("Open", 0.5f, false));
    lid.animation->AddClip(Clip("Spin", 1.0f, true));
}

// The callback holds a reference to the lid, which therefore has to outlive the routine. The
// routine is started on the animation component itself.
engine::RoutineHandle Play(Lid& lid, const char* clip, bool useTimeScale) {
    return lid.animation->StartRoutine(MVGlobalExtensions::E_Play(lid.animation, clip, useTimeScale, [&lid] {
        ++lid.completions;
        lid.completedFrame = Time::frameCount();
    }));
}

TEST(MVGlobalExtensionsPlay, OnGameTimeTheEngineAloneLetsItRunAndNothingCompletes) {
    Harness harness;
    Lid lid;
    MakeLid(lid);
    engine::RoutineHandle routine = Play(lid, "Open", true);
    EXPECT_FALSE(routine.IsRunning()) << "the routine ends at once";
    EXPECT_TRUE(lid.animation->IsPlaying("Open"));
    Time::set_timeScale(0.5f);
    harness.Step(30);  // half a second of real time, a quarter of game time
    EXPECT_NEAR(lid.x(), 5, 0.4f);
    // 70 steps at half speed make about 0.58 s of game time, past the clip's 0.5 s.
    harness.Step(40);
    EXPECT_FALSE(lid.animation->isPlaying());
    EXPECT_EQ(lid.completions, 0);
}

TEST(MVGlobalExtensionsPlay, OnRealTimeItRunsWhilePausedAndCompletesAFrameAfterTheEnd) {
    Harness harness;
    Lid lid;
    MakeLid(lid);
    // With game time stopped, any movement has to come from the real-time clock.
    Time::set_timeScale(0);
    engine::RoutineHandle routine = Play(lid, "Open", false);
    EXPECT_TRUE(lid.animation->IsPlaying("Open"));
    harness.Step(15);
    EXPECT_NEAR(lid.animation->GetState("Open")->normalizedTime(), 0.5f, 0.04f);
    EXPECT_NEAR(lid.x(), 5, 0.4f) << "sampled from the routine's own clock";

    int endFrame = -1;
    // About 15 more steps should reach the end. The bound of 40 makes a clip that never stops fail
    // the check below instead of hanging the test.
    for (int i = 0; i < 40 && endFrame < 0; ++i) {
        harness.Step();
        if (!lid.animation->isPlaying()) endFrame = Time::frameCount();
    }
    ASSERT_GT(endFrame, 0) << "the clip stops at its end";
    EXPECT_FLOAT_EQ(lid.x(), 10);
    EXPECT_EQ(lid.completions, 0) << "one more frame first";
    // Steps further than needed, so a second completion call would show up in the count.
    harness.Step(3);
    EXPECT_EQ(lid.completions, 1);
    EXPECT_EQ(lid.completedFrame, endFrame + 1);
    EXPECT_FALSE(routine.IsRunning());
}

TEST(MVGlobalExtensionsPlay, OnRealTimeTheClockAloneDrivesTheClipUnderSlowMotion) {
    Harness harness;
    Lid lid;
    MakeLid(lid);
    Time::set_timeScale(0.25f);
    Play(lid, "Open", false);
    harness.Step(15);
    // 15 steps are 0.25 s of real time, which puts x at 5. If the scaled game time were added,
    // another 0.0625 s would bring x to 6.25, outside the tolerance.
    EXPECT_NEAR(lid.x(), 5, 0.4f) << "game time does not add to the real-time clock";
}

TEST(MVGlobalExtensionsPlay, ALoopingClipStartsOverAndNeverCompletes) {
    Harness harness;
    Lid lid;
    MakeLid(lid);
    Time::set_timeScale(0);
    engine::RoutineHandle routine = Play(lid, "Spin", false);
    harness.Step(75);  // 1.25 s
    EXPECT_NEAR(lid.animation->GetState("Spin")->normalizedTime(), 0.25f, 0.04f) << "the clock restarts at 0";
    // A quarter of the way into the second pass, x is 2.5 again.
    EXPECT_NEAR(lid.x(), 2.5f, 0.4f);
    harness.Step(120);
    EXPECT_TRUE(routine.IsRunning());
    EXPECT_TRUE(lid.animation->IsPlaying("Spin"));
    EXPECT_EQ(lid.completions, 0);
}

TEST(MVGlobalExtensionsPlay, AMissingClipOrPlayerEndsWithoutCompleting) {
    Harness harness;
    Lid lid;
    MakeLid(lid);
    EXPECT_FALSE(Play(lid, "Missing", false).IsRunning());
    EXPECT_TRUE(harness.log().Contains("no clip 'Missing'"));
    // Shared by the null player and the destroyed one, so the final zero covers both cases.
    int calls = 0;
    auto* host = SceneObject::Create("Host")->AddComponent<LegacyAnimation>();
    host->StartRoutine(MVGlobalExtensions::E_Play(nullptr, "Open", false, [&calls] { ++calls; }));

    // The player destroyed halfway: the routine on another host ends, and nothing completes.
    engine::RoutineHandle routine =
        host->StartRoutine(MVGlobalExtensions::E_Play(lid.animation, "Open", false, [&calls] { ++calls; }));
    // Five steps are about 0.08 s, so the clip is still playing when its player is destroyed. The
    // 60 steps that follow would be enough for it to finish.
    harness.Step(5);
    engine::Destroy(lid.animation);
    harness.Step(60);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace morvella
