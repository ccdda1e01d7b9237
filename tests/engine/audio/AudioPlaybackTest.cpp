// Sound as heard on the loopback device: levels, pitch, placement, looping, one-shots.

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"

namespace morvella::testing {
namespace {

using engine::Assets;
using engine::AudioMixer;
using engine::AudioSource;

TEST(AudioPlayback, PlayingIsHeardAndStoppingIsSilence) {
    LoopbackAudio audio;
    AudioSource* source = audio.Source(Tone(440, 1));
    source->set_loop(true);
    EXPECT_LT(Rms(audio.Render(0.1)), 1e-6) << "nothing plays before Play";

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Rms(audio.Render(0.1)), 0.1);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Only the last 0.05 s of the 0.1 s rendering has to be silent, which leaves the first half
    // for a short fade after Stop.
    EXPECT_LT(Rms(Tail(audio.Render(0.1), 0.05, audio.module->frequency())), 1e-6);
}

// The expected ratio is the source volume times 10^(dB/20) for each group on the path: 0.5 at the
// source with -6.0206 dB on the group gives 0.5 * 0.5 = 0.25. The exception is -80 dB, which that
// formula would put at 0.0001 but which has to come out as true silence.
TEST(AudioPlayback, VolumeAndGroupDecibelsScaleTheLevel) {
    struct Case {
        const char* name;
        float sourceVolume;
        float seDecibels;
        float masterDecibels;
        double expectedRatio;
    };
    const Case cases[] = {
        {"0 dB leaves the level", 1, 0, 0, 1.0},
        {"-6.02 dB halves the amplitude", 1, -6.0206f, 0, 0.5},
        {"-20 dB is a tenth", 1, -20, 0, 0.1},
        {"-80 dB is silence", 1, -80, 0, 0.0},
        {"source volume is linear", 0.5f, 0, 0, 0.5},
        {"a group and its parent multiply", 1, -6.0206f, -6.0206f, 0.25},
        {"source and group multiply", 0.5f, -6.0206f, 0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackAudio audio;
        auto mixer = Assets::Get<AudioMixer>("audio/TestMixer");
        ASSERT_TRUE(mixer);
        AudioSource* source = audio.Source(Tone(440, 1));
        source->set_loop(true);
        // The source plays into Voice while the cases move SEVolume and MasterVolume, so the
        // ratios hold only if both of those gains lie on Voice's way to the output.
        source->set_outputAudioMixerGroup(mixer->FindGroup("Voice"));
        source->Play();
        audio.Render(0.05);
        // The reference level comes from this same source before anything is changed, so the ratio
        // below does not depend on the mixer's own settings or on panning. 0.2 s holds 88 whole
        // cycles of 440 Hz, which keeps the RMS independent of the phase at which the rendering
        // starts.
        double unchanged = Rms(audio.Render(0.2));
        ASSERT_GT(unchanged, 0.1);

        // Changes reach the playing source at once, without a frame passing.
        source->set_volume(c.sourceVolume);
        ASSERT_TRUE(mixer->SetFloat("SEVolume", c.seDecibels));
        ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.masterDecibels));
        // Rendered and thrown away, so that the glide from the old gain to the new one does not
        // enter the measured level.
        audio.Render(0.05);
        double level = Rms(audio.Render(0.2));
        // Silence is compared exactly because the tolerance of the other branch, at least 0.002,
        // would also accept the 0.0001 of a plain -80 dB gain.
        if (c.expectedRatio == 0)
            EXPECT_EQ(level, 0.0);
        else
            EXPECT_NEAR(level / unchanged, c.expectedRatio, 0.01 * c.expectedRatio + 0.002);
    }
}

// The heard frequency is 440 Hz times the source's pitch times the group's: 440 * 0.5 * 0.5 = 110.
TEST(AudioPlayback, PitchScalesTheMeasuredFrequency) {
    struct Case {
        const char* name;
        float sourcePitch;
        float sePitch;
        double expectedHertz;
    };
    const Case cases[] = {
        {"unchanged", 1, 1, 440},
        {"source pitch 0.5 halves it", 0.5f, 1, 220},
        {"group pitch 0.5 halves it", 1, 0.5f, 220},
        {"source and group pitch multiply", 0.5f, 0.5f, 110},
        {"pitch 2 doubles it", 2, 1, 880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackAudio audio;
        auto mixer = Assets::Get<AudioMixer>("audio/TestMixer");
        // Two seconds of clip keep the loop seam out of the measurement: at pitch 2 the 0.55 s
        // rendered below use up only 1.1 s of it.
        AudioSource* source = audio.Source(Tone(440, 2));
        source->set_loop(true);
        source->set_pitch(c.sourcePitch);
        source->set_outputAudioMixerGroup(mixer->FindGroup("SE"));
        mixer->SetFloat("SEPitch", c.sePitch);
        source->Play();
        audio.Render(0.05);
        EXPECT_NEAR(MeasuredHertz(audio.Render(0.5), audio.module->frequency()), c.expectedHertz,
                    c.expectedHertz * 0.01);
    }
}

TEST(AudioPlayback, SpatialSourcesArePlacedRelativeToTheListener) {
    LoopbackAudio audio;
    auto* ears = engine::SceneObject::Create("Ears");
    ears->AddComponent<engine::AudioListener>();
    AudioSource* source = audio.Source(Tone(440, 1), {-3, 0, 0});
    source->set_loop(true);
    source->set_spatialBlend(1);
    source->Play();
    // A frame has to run after each move before the new positions are listened for. The sound
    // moves on during that frame too, which does not matter for a looping source.
    audio.harness.Step();

    auto heard = audio.Render(0.2);
    // A factor of 4 in RMS is about 12 dB, a clear lean to one side without fixing the exact
    // panning law.
    EXPECT_GT(Rms(heard, Channel::Left), 4 * Rms(heard, Channel::Right)) << "left of the listener";

    // The source follows its object, and the listener its own.
    source->transform().set_position({3, 0, 0});
    audio.harness.Step();
    heard = audio.Render(0.2);
    EXPECT_GT(Rms(heard, Channel::Right), 4 * Rms(heard, Channel::Left)) << "moved right of the listener";
    // With the source still at x = 3 and the listener now at x = 6, the source is again three
    // units to the left, as at the start.
    ears->transform().set_position({6, 0, 0});
    audio.harness.Step();
    heard = audio.Render(0.2);
    EXPECT_GT(Rms(heard, Channel::Left), 4 * Rms(heard, Channel::Right)) << "the listener moved past it";

    // Farther is quieter: minDistance / distance beyond the minimum distance.
    ears->transform().set_position({3, 2, 0});
    audio.harness.Step();
    double atTwo = Rms(audio.Render(0.2));
    ears->transform().set_position({3, 4, 0});
    audio.harness.Step();
    double atFour = Rms(audio.Render(0.2));
    // The listener stands 2 and then 4 units from the source, so the levels are min/2 and min/4
    // and their ratio is 0.5 whatever the minimum distance, as long as it is no more than 2.
    EXPECT_NEAR(atFour / atTwo, 0.5, 0.03);

    // A 2D source is not placed: both channels alike wherever it is.
    source->set_spatialBlend(0);
    // No frame is stepped here: the blend has to reach the playing source directly, as volume
    // does.
    heard = audio.Render(0.2);
    EXPECT_NEAR(Rms(heard, Channel::Left), Rms(heard, Channel::Right), 1e-4);
    EXPECT_GT(Rms(heard), 0.1);
}

TEST(AudioPlayback, LoopingGoesOnAndAPlainClipEnds) {
    LoopbackAudio audio;
    const int rate = audio.module->frequency();
    AudioSource* once = audio.Source(Tone(440, 0.1f));
    once->Play();
    auto heard = audio.Render(0.3);
    EXPECT_FALSE(once->isPlaying());
    // The clip ends after 0.1 s, so the last 0.1 s of the 0.3 s rendering lies well past its end.
    EXPECT_LT(Rms(Tail(heard, 0.1, rate)), 1e-6);

    AudioSource* looped = audio.Source(Tone(440, 0.1f));
    looped->set_loop(true);
    looped->Play();
    heard = audio.Render(0.35);
    EXPECT_TRUE(looped->isPlaying());
    // This tail covers 0.25 s to 0.35 s, when a 0.1 s clip sounds only if it has started over.
    EXPECT_GT(Rms(Tail(heard, 0.1, rate)), 0.1);
    // time() is the place within the clip, not the total time played: 0.35 s less three rounds of
    // 0.1 s leaves 0.05 s.
    EXPECT_NEAR(looped->time(), 0.05f, 0.01f) << "three and a half rounds";

    // Pause holds the place; UnPause goes on from it.
    looped->Pause();
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_LT(Rms(Tail(audio.Render(0.1), 0.05, rate)), 1e-6);
    EXPECT_NEAR(looped->time(), 0.05f, 0.01f);
    looped->UnPause();
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_GT(Rms(audio.Render(0.05)), 0.1);
}

TEST(AudioPlayback, OneShotsPlayAlongsideAndStopWithTheSource) {
    LoopbackAudio audio;
    const int rate = audio.module->frequency();
    // One-shots bring their own clips, so the source needs none, and isPlaying() counts them
    // although Play was not called.
    AudioSource* source = audio.Source(nullptr);
    source->PlayOneShot(Tone(440, 0.1f));
    source->PlayOneShot(Tone(660, 0.1f), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Rms(audio.Render(0.05)), 0.1);
    // Together with the 0.05 s above this makes 0.15 s, enough to outlast both 0.1 s one-shots.
    audio.Render(0.1);
    EXPECT_FALSE(source->isPlaying()) << "both have ended";

    source->set_clip(Tone(220, 1));
    source->set_loop(true);
    source->Play();
    // Both the looped clip and this one-shot are 1 s long and only 0.05 s is rendered before Stop,
    // so the silence afterwards cannot come from either running out.
    source->PlayOneShot(Tone(880, 1));
    audio.Render(0.05);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Rms(Tail(audio.Render(0.1), 0.05, rate)), 1e-6) << "Stop ends the one-shot too";
}

TEST(AudioPlayback, ManySourcesSoundTogether) {
    LoopbackAudio audio;
    auto tone = Tone(440, 1);
    AudioSource* alone = audio.Source(tone);
    alone->set_loop(true);
    alone->Play();
    audio.Render(0.05);
    double single = Rms(audio.Render(0.2));
    // Stopped so that it does not add to the sum below; the 0.05 s thrown away after the new
    // sources start also takes up any fade it leaves.
    alone->Stop();

    // Sixty-four sources of the same tone, started together, add up to one at full volume.
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 64; ++i) {
        AudioSource* s = audio.Source(tone);
        s->set_loop(true);
        s->set_volume(1.0f / 64);
        sources.push_back(s);
    }
    // Nothing is rendered between these calls, so all the tones start in phase and their
    // amplitudes add: 64 * 1/64 = 1. Sources starting at different points of the wave would partly
    // cancel and fall short of the single level.
    for (AudioSource* s : sources) s->Play();
    audio.Render(0.05);
    EXPECT_NEAR(Rms(audio.Render(0.2)) / single, 1.0, 0.02);
    // Each source has to keep its voice; none may be dropped to make room for others.
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
}

TEST(AudioPlayback, FramesAdvanceSoundOnRealTimeWhateverTheTimeScale) {
    LoopbackAudio audio;
    // Scaled time practically stands still, so a sound driven by it would stay near 0 s.
    engine::Time::set_timeScale(1e-8f);
    AudioSource* source = audio.Source(Tone(440, 0.5f));
    source->Play();
    audio.harness.Step(15);  // a quarter second
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 0.02f);
    // 35 frames of 1/60 s make 0.58 s, past the end of the 0.5 s clip.
    audio.harness.Step(20);
    EXPECT_FALSE(source->isPlaying());
    // The scale is set for the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECTs, which do not leave the test on failure, so this line is still
    // reached.
    engine::Time::set_timeScale(1);
}

TEST(AudioPlayback, StreamsCarryPushedSamplesThroughAGroup) {
    LoopbackAudio audio;
    auto mixer = Assets::Get<AudioMixer>("audio/TestMixer");
    // One channel at 24000 Hz, matching the tone pushed below; Queue is handed bare samples that
    // carry no rate of their own.
    engine::AudioStream stream(1, 24000);
    stream.set_outputAudioMixerGroup(mixer->FindGroup("BGM"));
    auto tone = Tone(300, 0.25f, 24000);
    stream.Queue(tone->pcm());
    stream.Queue(tone->pcm());
    EXPECT_NEAR(stream.queuedSeconds(), 0.5, 1e-3);
    EXPECT_LT(Rms(audio.Render(0.1)), 1e-6) << "queued samples wait for Play";

    stream.Play();
    auto heard = audio.Render(0.2);
    EXPECT_GT(Rms(heard), 0.1);
    EXPECT_NEAR(MeasuredHertz(heard, audio.module->frequency()), 300, 3);
    // Of the 0.5 s queued, the 0.2 s just heard is gone; the 0.1 s rendered before Play took
    // nothing.
    EXPECT_NEAR(stream.queuedSeconds(), 0.3, 0.02);

    mixer->SetFloat("BGMVolume", -80);
    audio.Render(0.02);  // the mixer glides to a new gain over a few milliseconds
    EXPECT_EQ(Rms(audio.Render(0.05)), 0.0);
    mixer->SetFloat("BGMVolume", 0);
    // About 0.3 s was queued before the muted renderings above, so another 0.3 s runs the stream
    // dry.
    audio.Render(0.3);
    EXPECT_LT(Rms(audio.Render(0.1)), 1e-6) << "run dry";
    EXPECT_TRUE(stream.isPlaying()) << "waits for more";
    // No second Play: a stream that ran dry sounds again as soon as it gets samples.
    stream.Queue(tone->pcm());
    EXPECT_GT(Rms(audio.Render(0.1)), 0.1);
}

// Seconds into a rendering at which sound is first heard, or -1.
double Onset(const std::vector<float>& stereo, int frequency) {
    // Samples are interleaved, so i / 2 is the frame, whichever channel is heard first.
    for (size_t i = 0; i < stereo.size(); ++i)
        if (std::abs(stereo[i]) > 0.01f) return static_cast<double>(i / 2) / frequency;
    // No case expects an onset near -1, so a rendering without sound fails its check.
    return -1;
}

TEST(AudioPlayback, DelayedPlayStartsAfterTheClipsSamples) {
    struct Case {
        const char* name;
        int clipRate;
        // Counted in the clip's own samples, not the output's: 6000 at 24000 Hz is 0.25 s, 4800 at
        // 48000 Hz is 0.1 s.
        std::int64_t delaySamples;
        double pauseAt;  // pauses for 0.1 s there when positive
        // In the pause case the wait is 4800 / 24000 = 0.2 s: 0.1 s passes, the pause adds 0.1 s,
        // and the remaining 0.1 s brings the onset to 0.3 s. The 0.012 s tolerance covers one
        // slice of 512 frames, 10.7 ms at 48 kHz.
        double expectedOnset;
    };
    const Case cases[] = {
        {"samples count at the clip's rate", 24000, 6000, 0, 0.25},
        {"48 kHz clip", 48000, 4800, 0, 0.1},
        {"no delay plays at once", 24000, 0, 0, 0},
        {"a pause while waiting holds the wait", 24000, 4800, 0.1, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackAudio audio;
        AudioSource* source = audio.Source(Tone(440, 1, c.clipRate));
        source->PlayDelayed(c.delaySamples);
        EXPECT_TRUE(source->isPlaying()) << "counts as playing while it waits";
        std::vector<float> heard;
        if (c.pauseAt > 0) {
            heard = audio.Render(c.pauseAt);
            source->Pause();
            EXPECT_TRUE(source->isPaused());
            auto held = audio.Render(0.1);
            // The paused stretch stays in the recording so that the onset is counted from the
            // PlayDelayed call.
            heard.insert(heard.end(), held.begin(), held.end());
            source->UnPause();
        }
        auto rest = audio.Render(0.5);
        heard.insert(heard.end(), rest.begin(), rest.end());
        // Voices are started between slices of 512 frames.
        EXPECT_NEAR(Onset(heard, audio.module->frequency()), c.expectedOnset, 0.012);
    }
}

TEST(AudioPlayback, StoppingADelayedPlayKeepsItSilent) {
    LoopbackAudio audio;
    AudioSource* source = audio.Source(Tone(440, 1));
    source->PlayDelayed(4800);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // The start was due after 4800 / 48000 = 0.1 s, so a start that survived Stop would be heard
    // within these 0.4 s.
    EXPECT_LT(Rms(audio.Render(0.4)), 1e-6);
}

}  // namespace
}  // namespace morvella::testing
