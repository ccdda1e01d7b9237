// The pooled sound effects: limits, take-back on game time, templates and groups, pauses.

#include <gtest/gtest.h>

#include <set>

#include "AudioRig.h"
#include "audio/AudioSystem.h"
#include "engine/scene/Objects.h"

namespace morvella::testing {
namespace {

using engine::AudioSource;
using Tolvane::AudioSystem;

TEST(AudioSystem, AClipCountsAgainstItsLimitUntilItsKillTime) {
    // Blip (0.1 s) may count twice; a copy counts until 0.1 + 0.25 s of game time have passed,
    // whether it played out or was stopped early.
    for (bool stopEarly : {false, true}) {
        SCOPED_TRACE(stopEarly ? "stopped early" : "played out");
        AudioRig rig;
        ASSERT_NE(rig.system, nullptr);
        AudioSource* first = rig.system->PlaySFX(Clip("Blip"));
        AudioSource* second = rig.system->PlaySFX(Clip("Blip"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(rig.system->PlaySFX(Clip("Blip")), nullptr) << "a third while two count";
        EXPECT_EQ(rig.Settings("SE3D").curActive, 2);

        // This frame lets the late phase see both sources playing. Stopped earlier, they would get
        // the two extra seconds of ASourceNeverSeenPlayingIsTakenBackTwoSecondsLate and still
        // count at the end.
        rig.harness.Step();
        if (stopEarly) {
            first->Stop();
            second->Stop();
        }
        // With the step above this is 1 + 13 frames, about 0.219 s: past the clip's 0.1 s but
        // short of the 0.35 s at which a source is taken back.
        rig.harness.Step(Frames(0.2));
        EXPECT_FALSE(first->isPlaying());
        EXPECT_EQ(rig.system->PlaySFX(Clip("Blip")), nullptr) << "silent but not yet taken back";

        rig.harness.Step(Frames(0.15));  // 0.359 s: both kill times have passed
        EXPECT_EQ(rig.Settings("SE3D").curActive, 0);
        EXPECT_NE(rig.system->PlaySFX(Clip("Blip")), nullptr);
    }
}

TEST(AudioSystem, AMinimumIntervalRefusesEarlyStarts) {
    AudioRig rig;
    ASSERT_NE(rig.system->PlaySFX(Clip("Bloop")), nullptr);
    rig.harness.Step(Frames(0.3));
    EXPECT_EQ(rig.system->PlaySFX(Clip("Bloop")), nullptr) << "0.3 s after the first";
    // 19 + 13 frames make exactly 0.5 s, so a start right at the interval is allowed. The refused
    // try in between must not have restarted the wait, or only 0.203 s would have passed.
    rig.harness.Step(Frames(0.2));
    EXPECT_NE(rig.system->PlaySFX(Clip("Bloop")), nullptr) << "0.5 s after the first";
}

TEST(AudioSystem, AClipWithoutSettingsGetsASourceEachAndSourcesAreReused) {
    AudioRig rig;
    std::set<AudioSource*> sources;
    for (int i = 0; i < 5; ++i) sources.insert(rig.system->PlaySFX(Clip("Tone")));
    // The set drops repeats, so five entries mean five different results; a single null would also
    // count as an entry, hence the check for it.
    EXPECT_EQ(sources.size(), 5u);
    EXPECT_EQ(sources.count(nullptr), 0u);
    EXPECT_EQ(rig.system->usedCount(), 5);
    for (AudioSource* source : sources) {
        EXPECT_EQ(source->spatialBlend(), 0) << "the 2D template without a position";
        EXPECT_EQ(source->sceneObject()->transform().parent()->sceneObject()->name(), "SE2D");
        // Changed here so that the reset checked below has something to undo.
        source->set_pitch(1.5f);
    }

    rig.harness.Step(Frames(1.3));  // length 1 s + 0.25 s
    EXPECT_EQ(rig.system->usedCount(), 0);
    EXPECT_EQ(rig.system->freeCount(), 5);
    for (AudioSource* source : sources) {
        EXPECT_FALSE(source->sceneObject()->activeSelf()) << "idle sources are deactivated";
        EXPECT_EQ(source->pitch(), 1) << "pitch reset on the way back";
    }

    // No 3D source is idle yet, so this play makes a new one and leaves the five idle 2D sources
    // alone; the next play then brings the free count from 5 to 4.
    AudioSource* again = rig.system->PlaySFX(Clip("Tone"), {1, 2, 0});
    EXPECT_EQ(sources.count(again), 0u) << "a positional play without settings uses the 3D pool";
    AudioSource* reused = rig.system->PlaySFX(Clip("Tone"));
    EXPECT_EQ(sources.count(reused), 1u) << "the 2D pool hands an idle source out again";
    EXPECT_EQ(rig.system->freeCount(), 4);
}

TEST(AudioSystem, ASourceNeverSeenPlayingIsTakenBackTwoSecondsLate) {
    AudioRig rig;
    AudioSource* source = rig.system->PlaySFX(Clip("Tone"));
    source->Stop();  // before the late phase ever sees it play
    // 192 frames are 3 s, just under the 3.25 s due; the 19 frames after them bring it to about
    // 3.297 s.
    rig.harness.Step(Frames(3.0));
    EXPECT_EQ(rig.system->usedCount(), 1) << "1.25 s + 2 s have not passed";
    rig.harness.Step(Frames(0.3));
    EXPECT_EQ(rig.system->usedCount(), 0);
}

TEST(AudioSystem, TemplatesAndGroups) {
    AudioRig rig;
    auto mixer = engine::Assets::Get<engine::AudioMixer>("audio-game/Mixer");

    // Bloop's settings sit under the 2D template: it plays there even when asked for a
    // position, and the position is still applied.
    AudioSource* bloop = rig.system->PlaySFX(Clip("Bloop"), {5, 0, 0});
    ASSERT_NE(bloop, nullptr);
    EXPECT_EQ(bloop->spatialBlend(), 0);
    EXPECT_EQ(bloop->transform().position().x, 5);
    EXPECT_EQ(bloop->outputAudioMixerGroup(), mixer->FindGroup("SE")) << "no group of its own: effects";

    // Blip's: the 3D template at volume 0.8, times the entry's 0.5.
    AudioSource* blip = rig.system->PlaySFX(Clip("Blip"));
    EXPECT_EQ(blip->spatialBlend(), 1);
    EXPECT_FLOAT_EQ(blip->volume(), 0.4f);

    AudioSource* own = rig.system->PlaySFX(Clip("MusicB"));
    EXPECT_EQ(own->outputAudioMixerGroup(), mixer->FindGroup("Other")) << "a template's own group is kept";
}

TEST(AudioSystem, NothingIsTakenBackWhileThePauseHoldsTime) {
    AudioRig rig;
    // The 120 frames below span 1.875 s of real time, longer than the kill times of Blip and Tone,
    // but hardly any game time. If take-back used real time, more than two Blips would start and
    // fewer sources would be in use.
    engine::Time::set_timeScale(1e-8f);
    int blips = 0, bloops = 0;
    for (int frame = 0; frame < 120; ++frame) {
        blips += rig.system->PlaySFX(Clip("Blip")) != nullptr;
        bloops += rig.system->PlaySFX(Clip("Bloop")) != nullptr;
        rig.system->PlaySFX(Clip("Tone"));
        rig.harness.Step();
    }
    EXPECT_EQ(blips, 2) << "refused after maxActive plays";
    EXPECT_EQ(bloops, 1) << "once per pause";
    // 2 Blips, 1 Bloop and 120 Tones.
    EXPECT_EQ(rig.system->usedCount(), 123) << "each sound keeps its source";

    AudioSource* looped = rig.system->PlaySFXMonitored(Clip("Tone"), {}, nullptr);
    rig.harness.Step();
    EXPECT_TRUE(looped->loop());
    EXPECT_FALSE(looped->mute()) << "1e-8 is no standstill";

    engine::Time::set_timeScale(1);
    // 83 frames, about 1.297 s, exceed Tone's 1.25 s, so even the last one started during the
    // pause is due.
    rig.harness.Step(Frames(1.3));
    EXPECT_EQ(rig.system->usedCount(), 1) << "all but the looping one taken back after the pause";
}

TEST(AudioSystem, ADestroyedSourceGivesItsCountBack) {
    AudioRig rig;
    AudioSource* first = rig.system->PlaySFX(Clip("Blip"));
    ASSERT_NE(rig.system->PlaySFX(Clip("Blip")), nullptr);
    // The pointer dangles once the object is gone, so it is not used again; the two frames give
    // the system time to notice the loss.
    engine::Destroy(first->sceneObject());
    rig.harness.Step(2);
    EXPECT_EQ(rig.Settings("SE3D").curActive, 1);
    EXPECT_NE(rig.system->PlaySFX(Clip("Blip")), nullptr) << "the clip is not blocked by a lost source";
    rig.harness.Step(Frames(0.5));
    // A count given back twice would read -1 here.
    EXPECT_EQ(rig.Settings("SE3D").curActive, 0) << "every path gives the count back exactly once";
}

TEST(AudioSystem, StoppingALoopFadesItOutOnRealTime) {
    AudioRig rig;
    AudioSource* looped = rig.system->PlaySFXMonitored(Clip("Tone"), {2, 0, 0}, nullptr);
    ASSERT_NE(looped, nullptr);
    // Passing the current source back keeps it and moves it, rather than starting a second loop.
    EXPECT_EQ(rig.system->PlaySFXMonitored(Clip("Tone"), {3, 0, 0}, looped), looped);
    EXPECT_EQ(looped->transform().position().x, 3);
    rig.harness.Step(Frames(1.5));
    EXPECT_TRUE(looped->isPlaying()) << "a loop has no kill time";

    const float start = looped->volume();
    // In the 8 frames of 0.125 s real time only 0.0125 s of game time pass. The volume falls by 4
    // a second, so real time gives a drop of 0.5 where game time would give 0.05.
    engine::Time::set_timeScale(0.1f);  // the fade counts real time
    rig.system->StopSFX(looped);
    rig.harness.Step(Frames(0.125));
    EXPECT_NEAR(looped->volume(), start - 0.5f, 1e-4);
    rig.harness.Step(Frames(0.125));
    EXPECT_EQ(rig.system->usedCount(), 0);
}

TEST(AudioSystem, MutedOrMissingClipsAndASecondSystem) {
    AudioRig rig;
    rig.harness.ExpectErrors("Please do not store them in scenes.");
    EXPECT_EQ(rig.system->PlaySFX(nullptr), nullptr);
    // The setting is static and would outlast this test, so it is switched back below; EXPECT does
    // not leave the test on failure, so that line is reached.
    AudioSystem::set_MuteNewSounds(true);
    EXPECT_EQ(rig.system->PlaySFX(Clip("Tone")), nullptr);
    AudioSystem::set_MuteNewSounds(false);

    // The id is kept rather than the pointer because the duplicate is destroyed by the end of the
    // next step and a pointer would then dangle.
    const engine::InstanceId second =
        engine::Instantiate(engine::Assets::Get<engine::Template>("audio-game/templates/AudioRig"))
            ->GetInstanceID();
    EXPECT_TRUE(rig.harness.log().Contains("AudioSystem object exists in scene"));
    EXPECT_EQ(AudioSystem::Instance(), rig.system);
    rig.harness.Step();
    EXPECT_FALSE(engine::Object::FindByInstanceId(second)) << "the duplicate removed itself";
    EXPECT_NE(rig.system->PlaySFX(Clip("Tone")), nullptr);
}

}  // namespace
}  // namespace morvella::testing
