// The audio, video and motion testers: the mixer's linear decibels, the video-break harness
// with and without its video, the timeline tester without a timeline, the playable clip,
// the tween demo and the noise-driven turns.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/BaseBGMPlayer.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/save/SaveDataStream.h"
#include "devtools/AdsTester.h"
#include "devtools/AudioMixerTest.h"
#include "devtools/AudioSystemTester1.h"
#include "devtools/TestPlayableAsset.h"
#include "devtools/VideoTimelineTester.h"
#include "devtools/olvend/FileUploaderRotation.h"
#include "devtools/olvend/InterpDemo.h"
#include "devtools/olvend/VariableVisualizerExamples.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/ui/RawImage.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// The value is first held to 0..1 and then spread evenly over -80 to 0 dB, so 0.25 gives -80 +
// 0.25 * 80 = -60. Out of range, 2 acts as 1 and gives 0, and -1 acts as 0 and gives -80. The
// scale is even in decibels and not in amplitude, where 0.5 would be about -6 dB.
TEST(AudioMixerTestTest, VolumeIsLinearInDecibelsAndClamped) {
    struct Row {
        float v;
        float decibels;
    };
    for (const Row& row : {Row{0.5f, -40}, Row{2, 0}, Row{-1, -80}, Row{0, -80}, Row{1, 0}, Row{0.25f, -60}})
        EXPECT_FLOAT_EQ(AudioMixerTest::VolumeDecibels(row.v), row.decibels) << row.v;

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.Load("AudioDev");
    harness.Step(1);
    auto* test = engine::FindFirstObjectOfType<AudioMixerTest>();
    ASSERT_TRUE(test && test->mixer());
    test->ChangeVolume(0.5f);
    float value = 0;
    // Reads the value back from the mixer by its parameter's name, so this covers the whole way
    // from ChangeVolume and not just the conversion. The assert fails if the mixer has no such
    // parameter.
    ASSERT_TRUE(test->mixer()->GetFloat("DemoVolume", value));
    EXPECT_FLOAT_EQ(value, -40) << "the demo mixer's parameter";
}

// Boots the game first, because the testers play through the pool in the global scene and get no
// source without it.
TEST(AudioSystemTester1Test, PlaysThroughThePoolFlatOrAtItsPlace) {
    testing::Harness harness{
        {.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0}};
    SaveDataStream::Forget();
    SceneBooter::InstallBootHook();
    harness.Load("AudioDev");
    ASSERT_TRUE(harness.StepUntil([] { return engine::FindObject("AudioAt") != nullptr; }, 400));
    harness.Step(30);
    auto* flat = engine::FindObject("Audio")->GetComponent<AudioSystemTester1>();
    auto* placed = engine::FindObject("AudioAt")->GetComponent<AudioSystemTester1>();
    engine::AudioSource* a = flat->Play();
    engine::AudioSource* b = placed->Play();
    ASSERT_TRUE(a && b) << "the global scene's pool plays them";
    // Both sounds play at once, so the pool must not hand out the source that is still busy with
    // the first.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(b->transform().position(), (engine::Vector3{3, 0, 0})) << "at the tester's place";
    SaveDataStream::Forget();
}

// Notes each channel volume it is asked for.
class SpyMusic : public BaseBGMPlayer {
public:
    // Holds the Main volumes in the order they were set, so back() is the current one. Other
    // channels are dropped.
    std::vector<float> mainVolumes;
    void SetVolume(const std::string& channel, float volume) override {
        if (channel == "Main") mainVolumes.push_back(volume);
    }
};

struct AdsRig {
    SpyMusic* music;
    AdsTester* tester;
    engine::VideoPlayer* player;
    engine::RawImage* picture;
};

// Player and picture are switched off before the first step. The tests read their enabled flags as
// the sign that a video is showing, so they must start as false. The video is handed over before
// any step too, so the tester has it when it starts.
AdsRig MakeAdsRig() {
    AdsRig rig{};
    rig.music = engine::SceneObject::Create("Music")->AddComponent<SpyMusic>();
    engine::SceneObject* screen = engine::SceneObject::Create("Screen");
    rig.picture = screen->AddComponent<engine::RawImage>();
    rig.player = screen->AddComponent<engine::VideoPlayer>();
    rig.player->set_clip("BumperOpen");
    rig.player->set_enabled(false);
    rig.picture->set_enabled(false);
    rig.tester = engine::SceneObject::Create("Ads")->AddComponent<AdsTester>();
    rig.tester->set_video(rig.player, rig.picture);
    return rig;
}

TEST(AdsTesterTest, TheFirstJoinSlowsToAStopThenPlaysTheVideoAndComesBackAfterIt) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    // The flag is static and outlives this harness, so the last line of the test sets it back.
    engine::VideoPlayer::set_waitForDecoding(true);
    AdsTester::set_enableAds(true);
    AdsRig rig = MakeAdsRig();
    harness.Step(1);
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    harness.Step(45);  // 0.75 s of real time
    EXPECT_NEAR(engine::Time::timeScale(), 0.5f, 0.03f);
    ASSERT_FALSE(rig.music->mainVolumes.empty());
    EXPECT_NEAR(rig.music->mainVolumes.back(), 0.5f, 0.03f) << "the music follows the time scale";
    // It is counted, so count() reaches 2, but the slowdown must not begin again. If it did, the
    // 46 steps that follow would leave the scale near 0.5 and not at the bottom.
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);  // a later join starts nothing
    harness.Step(46);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f) << "0 is clamped";
    // The physics step shrinks along with the scale, here to 0.00002 s, so the tolerance has to be
    // far smaller than that.
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.02f * 0.001f, 1e-7f);
    EXPECT_TRUE(rig.player->enabled());
    EXPECT_TRUE(rig.picture->enabled());
    EXPECT_EQ(rig.tester->count(), 2);
    // The video's length is not assumed: the player going off marks its end, with 1800 steps as
    // the limit.
    ASSERT_TRUE(harness.StepUntil([&] { return !rig.player->enabled(); }, 60 * 30)) << "the video ends";
    EXPECT_FALSE(rig.picture->enabled());
    EXPECT_LT(engine::Time::timeScale(), 0.1f) << "the outro has only begun";
    harness.Step(62);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "the outro brings the game back";
    EXPECT_FLOAT_EQ(rig.music->mainVolumes.back(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f) << "the step stays 0.02 x the scale";
    engine::VideoPlayer::set_waitForDecoding(false);
}

// The slowdown ends at step 90 and the ten seconds at about step 690. The checks stand at 92, 632
// and 697: just stopped, still waiting, and back. At 697 the scale is already exactly 1, which
// leaves no room for the gradual return that follows a video.
TEST(AdsTesterTest, WithBreaksOffItWaitsTenSecondsOfRealTimeAndComesBackAtOnce) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    AdsTester::set_enableAds(false);
    AdsRig rig = MakeAdsRig();
    harness.Step(1);
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    harness.Step(92);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
    harness.Step(60 * 9);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f) << "still waiting after 9 s";
    harness.Step(60 + 5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(rig.music->mainVolumes.back(), 1);
    EXPECT_FALSE(rig.player->enabled()) << "no video";
    // Static as well, so breaks are switched on again for the tests that follow.
    AdsTester::set_enableAds(true);
}

TEST(VideoTimelineTesterTest, WithoutAGlobalTimelineTheButtonDoesNothing) {
    testing::Harness harness;
    auto* tester = engine::SceneObject::Create("Tester")->AddComponent<VideoTimelineTester>();
    harness.Step(1);
    tester->OnPlay();
    harness.Step(3);
    EXPECT_FALSE(tester->isRunning());
}

// The step counts add up, so the checks come at about 0.33, 0.83, 1.5 and 2.5 s of the player's
// time. The clip starts at 0.5 s, so the first check falls before it and its object must still be
// at 0.
TEST(TestPlayableTest, TheClipPutsItsObjectOnASineOfClipTime) {
    testing::Harness harness;
    engine::SceneObject* bob = engine::SceneObject::Create("Bob");
    engine::SceneObject* track = engine::SceneObject::Create("Track");
    engine::SceneObject* clip = engine::SceneObject::Create("Clip");
    auto* playable = clip->AddComponent<TestPlayableAsset>();
    playable->set_timelineObj(bob);
    auto* player = track->AddComponent<engine::TimelinePlayer>();
    const float start = 0.5f, duration = 2;
    player->set_playableClips({{start, duration, engine::Ref<engine::SceneObject>(clip)}});
    player->Play();
    ASSERT_TRUE(playable->behaviour()) << "made when the player starts";
    EXPECT_EQ(playable->behaviour()->timelineObj(), bob);
    for (int frames : {20, 30, 40, 60}) {
        harness.Step(frames);
        const float t = player->time() - start;
        SCOPED_TRACE(t);
        if (t < 0 || t > duration) {
            EXPECT_FLOAT_EQ(bob->transform().position().y, 0) << "outside the clip it is not moved";
            continue;
        }
        // The sine runs through 10 radians over the clip, whatever its length. One second into
        // this clip of two, y is sin(5), about -0.96.
        EXPECT_NEAR(bob->transform().position().y, std::sin(10 * t / duration), 1e-4f);
        EXPECT_FLOAT_EQ(bob->transform().position().x, 0);
    }
}

// The path must name an object that exists, as the lookup is not checked.
float X(const char* path) {
    return engine::FindObject(path)->transform().localPosition().x;
}

// Four floats, four angles and one colour make the nine. The floats go from -5 to 5 in 4 s, so at
// half time the linear one is at 0. EaseInOut is there too, because its two halves mirror each
// other, while EaseIn lags and EaseOut leads.
TEST(InterpDemoTest, NineTweensRunOverTheDelayWithTheirEasings) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    harness.Load("InterpDev");
    harness.Step(1);
    auto* demo = engine::FindFirstObjectOfType<Olvend::Interp::Demo>();
    ASSERT_TRUE(demo);
    EXPECT_FLOAT_EQ(X("Floats/F1"), -5) << "nothing moves before Lerp";
    demo->OnLerpClicked();
    harness.Step(120);  // 2 s of the 4
    EXPECT_NEAR(X("Floats/F1"), 0, 0.1f) << "linear: half way";
    EXPECT_LT(X("Floats/F2"), X("Floats/F1")) << "EaseIn behind";
    EXPECT_GT(X("Floats/F3"), X("Floats/F1")) << "EaseOut ahead";
    EXPECT_NEAR(X("Floats/F4"), 0, 0.1f) << "EaseInOut half way at half time";
    // That makes 241 steps, one more than the 240 in 4 s, so each tween has had its last update
    // and must stand exactly on its target.
    harness.Step(121);
    for (const char* f : {"Floats/F1", "Floats/F2", "Floats/F3", "Floats/F4"}) EXPECT_FLOAT_EQ(X(f), 5) << f;
    for (const char* a : {"Angles/P1/A1", "Angles/P2/A2", "Angles/P3/A3", "Angles/P4/A4"}) {
        const engine::Transform& t = engine::FindObject(a)->transform();
        // DeltaAngle gives the shortest turn between two angles, so 315 passes as -45.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(t.localRotation(), -45), 0, 1e-3f) << a;
        EXPECT_EQ(t.localPosition().x, 5) << a;
        EXPECT_EQ(t.localPosition().y, 0) << a;
    }
    const engine::Color swatch =
        engine::FindObject("Swatch")->GetComponent<engine::SpriteRenderer>()->color();
    EXPECT_FLOAT_EQ(swatch.b, 0.95f) << "the colour reaches toColor";
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

TEST(NoiseMotionTest, TurnsStayWithinTheirBoundsAndTheExamplesRecordThemselves) {
    // Samples 0.37 s apart over two minutes catch the noise at many different points between whole
    // seconds. An assert stops at the first value out of bounds, so a failure is not repeated
    // hundreds of times.
    for (double t = 0; t < 120; t += 0.37) {
        const engine::Vector3 step = Olvend::FileUploader::Rotation::StepAngles(t);
        for (float c : {step.x, step.y, step.z}) ASSERT_LE(std::fabs(c), 37) << t;
    }
    EXPECT_EQ(Olvend::FileUploader::Rotation::StepAngles(0), engine::Vector3{}) << "noise 0.5 at the origin";

    testing::Harness harness;
    // Set to false first, so that true after the steps can only come from the component. The
    // setting is global and is put back at the end.
    engine::Application::set_runInBackground(false);
    engine::SceneObject* object = engine::SceneObject::Create("Wanderer");
    auto* examples = object->AddComponent<Olvend::VariableVisualizer::Examples>();
    harness.Step(30);
    EXPECT_TRUE(engine::Application::runInBackground());
    EXPECT_NEAR(examples->fps(), 60, 1);
    EXPECT_EQ(examples->position(), object->transform().localPosition());
    EXPECT_EQ(examples->positionX(), examples->position().x);
    // Thirty steps of 0.05 on each of three axes give a length of at most 1.5 * 1.732, about 2.6.
    // The factor 1.8 lifts the limit to 2.7, which leaves a little room for rounding.
    EXPECT_LT(examples->position().magnitude(), 30 * 0.05f * 1.8f) << "at most 0.05 a frame on each axis";
    // The transform keeps a single angle, so of the three recorded turns only z can be compared
    // with it.
    const engine::Vector3 turn = examples->rotation().eulerAngles();
    EXPECT_NEAR(object->transform().localRotation(), turn.z, 1e-4f) << "the transform shows the z turn";
    engine::Application::set_runInBackground(false);
}

}  // namespace
}  // namespace morvella
