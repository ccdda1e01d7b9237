/*
 * Checks how LegacyAnimation plays named clips, by stepping frames and reading where a clip has
 * moved a child object. Each test constructs a Harness, then builds a rig with MakeRig and starts
 * a clip by name. Time then passes through harness.Step at 60 frames per second, or is written
 * into a clip's state and applied with Sample. The clips are straight lines, so the arm's local x
 * shows which clip time was last written.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

/// A clip moving the child "Arm" from x 0 to x 10 over `length` seconds.
std::shared_ptr<AnimationClip> Slide(const char* name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->set_name(name);
    // The curve finds its target by name, so the child that MakeRig creates has to be called "Arm"
    // too.
    clip->AddCurve({"Arm", "position.x", "", AnimationCurve::Linear(0, 0, length, 10)});
    clip->set_length(length);
    clip->set_loop(loop);
    return clip;
}

struct Rig {
    SceneObject* root;
    SceneObject* arm;
    LegacyAnimation* animation;
    float x() const { return arm->transform().localPosition().x; }
};

// Both clips cover the same 10 units, so "Once" moves x by 20 a second and "Cycle" by 10. Nothing
// is played here; the tests call Play themselves.
Rig MakeRig() {
    Rig r{};
    r.root = SceneObject::Create("Rig");
    r.arm = SceneObject::Create("Arm", &r.root->transform());
    r.animation = r.root->AddComponent<LegacyAnimation>();
    r.animation->AddClip(Slide("Once", 0.5f, false));
    r.animation->AddClip(Slide("Cycle", 1.0f, true));
    return r;
}

TEST(LegacyAnimation, PlaysOneClipAtATimeAndHoldsTheEndOfAClipThatDoesNotLoop) {
    Harness harness;
    Rig r = MakeRig();
    ASSERT_TRUE(r.animation->Play("Cycle"));
    harness.Step(15);
    EXPECT_TRUE(r.animation->IsPlaying("Cycle"));
    // The tolerance is below one frame of movement (10 / 60 = 0.17), so a clip that starts a frame
    // early or late fails.
    EXPECT_NEAR(r.x(), 15 * 10.0f / 60, 0.05f);

    ASSERT_TRUE(r.animation->Play("Once"));
    EXPECT_FALSE(r.animation->IsPlaying("Cycle")) << "playing a clip stops the others";
    EXPECT_FLOAT_EQ(r.animation->GetState("Once")->time(), 0);
    // 45 frames are 0.75 s, well past the 0.5 s of "Once".
    harness.Step(45);
    EXPECT_FALSE(r.animation->isPlaying()) << "a clip that does not loop stops at its end";
    EXPECT_FLOAT_EQ(r.x(), 10) << "and its last values stay";
    harness.Step(5);
    EXPECT_FLOAT_EQ(r.x(), 10);
}

TEST(LegacyAnimation, ALoopingClipWrapsAndGameTimeDrivesIt) {
    Harness harness;
    Rig r = MakeRig();
    r.animation->Play("Cycle");
    harness.Step(75);  // 1.25 s
    EXPECT_TRUE(r.animation->IsPlaying("Cycle"));
    // 1.25 s into a clip of 1 s wraps to 0.25 s, which is x 2.5; the tolerance leaves room for one
    // frame.
    EXPECT_NEAR(r.x(), 2.5f, 0.2f);
    EXPECT_GT(r.animation->GetState("Cycle")->normalizedTime(), 1.0f) << "the time keeps counting loops";

    Time::set_timeScale(0);
    const float held = r.x();
    harness.Step(30);
    EXPECT_FLOAT_EQ(r.x(), held) << "a paused game holds the clip";
}

TEST(LegacyAnimation, NormalisedTimeAndSampleWriteAtOnce) {
    Harness harness;
    Rig r = MakeRig();
    r.animation->Play("Once");
    LegacyAnimationState* state = r.animation->GetState("Once");
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->length(), 0.5f);
    // Half of 0.5 s is 0.25 s, and x is half way to 10 there.
    state->set_normalizedTime(0.5f);
    EXPECT_FLOAT_EQ(state->time(), 0.25f);
    r.animation->Sample();
    EXPECT_FLOAT_EQ(r.x(), 5) << "without waiting for a frame";

    // A stopped clip is not sampled.
    r.animation->Stop();
    // Normalised time 1 would put x at 10 if Sample still wrote this clip.
    state->set_normalizedTime(1);
    r.animation->Sample();
    EXPECT_FLOAT_EQ(r.x(), 5);
}

TEST(LegacyAnimation, AnUnknownClipIsRefusedWithAWarning) {
    Harness harness;
    Rig r = MakeRig();
    r.animation->Play("Cycle");
    EXPECT_FALSE(r.animation->Play("Missing"));
    EXPECT_EQ(r.animation->GetState("Missing"), nullptr);
    EXPECT_TRUE(r.animation->IsPlaying("Cycle")) << "a refused play leaves the playing clip alone";
    EXPECT_TRUE(harness.log().Contains("no clip 'Missing'"));
}

}  // namespace
}  // namespace engine
