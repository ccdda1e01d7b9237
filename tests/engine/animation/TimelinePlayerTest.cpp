/*
 * Checks TimelinePlayer in two ways: through the scene values its curve clip writes, and through
 * the calls it makes on a TimelinePlayable component. MakeDirection builds a scene with a
 * one-second clip for the first, and PlayableLog records the calls for the second. Frames advance
 * through harness.Step at 60 per second, and a player that is not told otherwise starts playing by
 * itself. Reaching the end by playing is what marks the player finished and switches its end
 * object on; stopping or seeking does not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

/// A direction of one second: "Title" slides from x 0 to 10 and "Roll" comes on after 0.5 s.
struct Direction {
    SceneObject* root;
    SceneObject* title;
    SceneObject* roll;
    SceneObject* end;
    TimelinePlayer* player;
    float x() const { return title->transform().localPosition().x; }
};

// Builds the scene without playing it, so a test can still change the time scale or call Play
// itself. "End" starts inactive so that the player switching it on can be seen.
Direction MakeDirection(TimelineUpdateMode mode) {
    Direction d{};
    d.root = SceneObject::Create("Direction");
    d.title = SceneObject::Create("Title", &d.root->transform());
    d.roll = SceneObject::Create("Roll", &d.root->transform());
    d.end = SceneObject::Create("End", &d.root->transform());
    d.end->SetActive(false);
    auto clip = std::make_shared<AnimationClip>();
    clip->AddCurve({"Title", "position.x", "", AnimationCurve::Linear(0, 0, 1, 10)});
    AnimationCurve on;
    // "active" is driven by a number, so the switch is a steep step: 0 up to 0.5 s and 1 from 0.51
    // s. The 0.01 s between them is shorter than a frame (0.017 s).
    for (auto [time, value] : {std::pair{0.0f, 0.0f}, {0.5f, 0.0f}, {0.51f, 1.0f}, {1.0f, 1.0f}})
        on.AddKey(time, value);
    clip->AddCurve({"Roll", "active", "", on});
    clip->set_length(1);
    d.player = d.root->AddComponent<TimelinePlayer>();
    d.player->set_timeline(clip);
    d.player->set_updateMode(mode);
    d.player->set_endObject(d.end);
    return d;
}

TEST(TimelinePlayer, PlaysOnItsClockHoldsTheEndAndSwitchesTheEndObjectOn) {
    struct Case {
        const char* name;
        TimelineUpdateMode mode;
        float timeScale;
        int framesToEnd;  // at 60 frames per second
    };
    // The frame count is the one second of the clip divided by the speed of its clock: 1 / 0.5 x
    // 60 = 120 at half speed. Real time does not follow the scale, so it takes 60 frames even at a
    // scale of 0.
    for (const Case& c : {Case{"game time", TimelineUpdateMode::GameTime, 1, 60},
                          Case{"game time at half speed", TimelineUpdateMode::GameTime, 0.5f, 120},
                          Case{"real time while paused", TimelineUpdateMode::RealTime, 0, 60}}) {
        SCOPED_TRACE(c.name);
        Harness harness;
        Direction d = MakeDirection(c.mode);
        Time::set_timeScale(c.timeScale);
        d.player->Play();
        EXPECT_FLOAT_EQ(d.x(), 0) << "the first keys are written at once";
        // A quarter of the way is 0.25 s of clip time in each case: 15 frames at full speed, or 30
        // frames at half speed. That gives x 2.5, with "Roll" still off.
        harness.Step(c.framesToEnd / 4);
        EXPECT_NEAR(d.x(), 2.5f, 0.2f);
        EXPECT_FALSE(d.roll->activeSelf());
        // The clip is now near 0.5 s, right at the step of the "Roll" curve, so "Roll" is left for
        // the check after the end.
        harness.Step(c.framesToEnd / 4);
        EXPECT_TRUE(d.player->isPlaying());
        EXPECT_FALSE(d.end->activeSelf()) << "the end object waits for the end";
        // The remaining half, with two frames to spare so that rounding in the summed frame times
        // cannot leave the clip just short of its end.
        harness.Step(c.framesToEnd / 2 + 2);
        EXPECT_TRUE(d.roll->activeSelf()) << "an authored switch";
        EXPECT_FALSE(d.player->isPlaying());
        EXPECT_TRUE(d.player->finished());
        EXPECT_TRUE(d.end->activeSelf());
        EXPECT_FLOAT_EQ(d.x(), 10) << "the last keys hold";
        harness.Step(5);
        EXPECT_FLOAT_EQ(d.x(), 10);
        Time::set_timeScale(1);
    }
}

TEST(TimelinePlayer, PlaysOnStartUnlessToldNotAndSetTimeWritesAtOnce) {
    Harness harness;
    Direction d = MakeDirection(TimelineUpdateMode::GameTime);
    // Play is not called, so 30 frames of progress come from the player starting by itself.
    harness.Step(30);
    EXPECT_TRUE(d.player->isPlaying()) << "plays on start by default";
    d.player->Stop();
    // Stop leaves the title where it was; it neither rewinds nor jumps to the end.
    const float held = d.x();
    harness.Step(10);
    EXPECT_FLOAT_EQ(d.x(), held);
    d.player->SetTime(0.25f);
    EXPECT_NEAR(d.x(), 2.5f, 0.01f);
    d.player->SetTime(7);
    EXPECT_FLOAT_EQ(d.player->time(), 1) << "clamped to the clip";
    EXPECT_FALSE(d.end->activeSelf()) << "only playing to the end switches the end object on";
}

// Writes each call it hears, and the clip times it was given.
class PlayableLog : public Component, public TimelinePlayable {
public:
    // Kept as one ordered list, so comparing it with the expected calls also catches a repeated
    // call or a wrong order.
    std::vector<std::string> calls;
    std::vector<std::pair<float, float>> frames;
    void OnGraphStart() override { calls.push_back("start"); }
    void OnGraphStop() override { calls.push_back("stop"); }
    void OnBehaviourPlay() override { calls.push_back("play"); }
    void OnBehaviourPause() override { calls.push_back("pause"); }
    // Frames go into their own list, as their number depends on the length of the run and would
    // swamp the four calls.
    void PrepareFrame(float clipTime, float clipDuration) override {
        frames.emplace_back(clipTime, clipDuration);
    }
};

TEST(TimelinePlayer, APlayableTrackGetsItsClipTimesAndTheFourCalls) {
    using Calls = std::vector<std::string>;
    // Start and duration place the clip on the player's time line, while the first and last clip
    // times count from the clip's own start. With a start of 0.5, player time 0.75 is clip time
    // 0.25.
    struct Case {
        const char* name;
        float start;
        float duration;
        std::function<void(Harness&, TimelinePlayer&)> run;
        Calls expected;
        float firstClipTime;  // -1: never inside
        float lastClipTime;
    };
    const Case cases[] = {
        {"played through a clip in the middle",
         0.5f,
         1,
         [](Harness& h, TimelinePlayer&) { h.Step(150); },
         {"start", "play", "pause", "stop"},
         0.0f,
         1.0f},
        {"a clip that reaches the end",
         0,
         2,
         [](Harness& h, TimelinePlayer&) { h.Step(150); },
         {"start", "play", "pause", "stop"},
         0.0f,
         2.0f},
        {"stopped inside the clip",
         0.5f,
         1,
         [](Harness& h, TimelinePlayer& p) {
             // 45 frames are 0.75 s, which is 0.25 s into the clip. The 30 frames after Stop would
             // add calls or later clip times if the player were still running.
             h.Step(45);
             p.Stop();
             h.Step(30);
         },
         {"start", "play", "pause", "stop"},
         0.0f,
         0.25f},
        {"stopped before the clip",
         1.5f,
         0.5f,
         [](Harness& h, TimelinePlayer& p) {
             // At 0.5 s the clip at 1.5 s has not begun, so the graph starts and stops without a
             // play or pause.
             h.Step(30);
             p.Stop();
         },
         {"start", "stop"},
         -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness;
        SceneObject* root = SceneObject::Create("Direction");
        SceneObject* bob = SceneObject::Create("Bob", &root->transform());
        auto* log = bob->AddComponent<PlayableLog>();
        auto* player = root->AddComponent<TimelinePlayer>();
        // The player sits on the root and the log on a child, so the calls reach the component
        // through the object named in the clip.
        player->set_playableClips({{c.start, c.duration, Ref<SceneObject>(bob)}});
        EXPECT_FLOAT_EQ(player->duration(), c.start + c.duration) << "the track alone";
        // A longer curve clip sets the length when it ends later.
        auto clip = std::make_shared<AnimationClip>();
        clip->set_length(2);
        player->set_timeline(clip);
        // The clip on the track ends at 1.5 or 2 s in these cases, so the 2 s of the curve clip
        // set the length. The 150 frames of the full runs, 2.5 s, go past it.
        EXPECT_FLOAT_EQ(player->duration(), std::max(2.0f, c.start + c.duration));
        c.run(harness, *player);  // it plays when it starts
        EXPECT_EQ(log->calls, c.expected);
        // A clip that was never entered has no frames, and front and back must not be called on an
        // empty vector.
        if (c.firstClipTime < 0) {
            EXPECT_TRUE(log->frames.empty());
            continue;
        }
        ASSERT_FALSE(log->frames.empty());
        // Frames rarely fall exactly on the clip's edges, so the first and last times may be off
        // by up to one frame.
        EXPECT_NEAR(log->frames.front().first, c.firstClipTime, 1.0f / 60);
        EXPECT_NEAR(log->frames.back().first, c.lastClipTime, 1.0f / 60 + 1e-4f);
        for (auto [time, length] : log->frames) {
            EXPECT_GE(time, 0);
            EXPECT_LE(time, c.duration + 1e-4f);
            EXPECT_FLOAT_EQ(length, c.duration);
        }
    }
}

TEST(TimelinePlayer, WithoutAClipItEndsAtOnce) {
    Harness harness;
    SceneObject* root = SceneObject::Create("Empty");
    SceneObject* end = SceneObject::Create("End", &root->transform());
    end->SetActive(false);
    auto* player = root->AddComponent<TimelinePlayer>();
    player->set_endObject(end);
    // With neither a timeline nor playable clips there is nothing to play, so Play itself finishes
    // and switches the end object on. No frame is stepped before the checks.
    player->Play();
    EXPECT_TRUE(player->finished());
    EXPECT_TRUE(end->activeSelf());
}

}  // namespace
}  // namespace engine
