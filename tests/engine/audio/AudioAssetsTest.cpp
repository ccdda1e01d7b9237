// Sound assets: clips from files (decoded or streamed), the mixer asset, and source
// settings read from scene data, cloned and copied.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace morvella::testing {
namespace {

using engine::Assets;
using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

// A temporary folder removed with the test.
struct TempFolder {
    // The test's name keeps the folders of different tests apart. It is read from the running
    // test, and current_test_info is null outside one, so a TempFolder has to be created inside a
    // test body.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("morvella-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() { std::filesystem::create_directories(path); }
    // Deletes the folder with everything in it, so whatever reads from its files should be
    // destroyed first.
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Writes a mono 16-bit WAV tone.
void WriteTone(const std::filesystem::path& file, float hertz, float seconds, int frequency) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = frequency;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    // A fatal assertion returns from the function it stands in, which is why this helper has to
    // return void. The calling test carries on after it.
    ASSERT_NE(out, nullptr);
    auto tone = Tone(hertz, seconds, frequency);
    // sf_writef_short counts frames, not single values; with one channel the two are the same, so
    // samples() fits.
    sf_writef_short(out, tone->pcm().data(), tone->samples());
    // Closing completes the file, so it has to happen before a clip is loaded from it.
    sf_close(out);
}

TEST(AudioAssets, ClipsLoadByAssetPathWithTheirShape) {
    Harness harness;
    struct Case {
        const char* path;
        int channels;
        int frequency;
        float seconds;
    };
    // "audio/Chord" and "audio/Chord.ogg" must give the same shape: an asset path works with or
    // without its extension.
    for (const Case& c : {Case{"audio/Beep", 1, 22050, 0.25f}, Case{"audio/Chord", 2, 44100, 0.5f},
                          Case{"audio/Chord.ogg", 2, 44100, 0.5f}}) {
        SCOPED_TRACE(c.path);
        auto clip = Assets::Get<AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
        EXPECT_FALSE(clip->isStreaming());
        // samples() counts per channel while pcm() holds the channels together. Half a second of
        // stereo at 44100 Hz is 22050 samples and 44100 values.
        EXPECT_EQ(clip->pcm().size(), static_cast<size_t>(clip->samples() * c.channels));
        EXPECT_EQ(clip->assetPath(), c.path);
    }
    EXPECT_EQ(Assets::Get<AudioClip>("audio/Beep"), Assets::Get<AudioClip>("audio/Beep")) << "cached";

    // Two different failures, both giving an empty result: no file under that name, and a file
    // that exists but does not hold sound.
    EXPECT_FALSE(Assets::Get<AudioClip>("audio/Missing"));
    EXPECT_TRUE(harness.log().Contains("audio/Missing"));
    EXPECT_FALSE(Assets::Get<AudioClip>("audio/TestMixer.json"));
    EXPECT_TRUE(harness.log().Contains("not a readable sound file"));
}

TEST(AudioAssets, LongClipsStreamFromTheirFile) {
    // Declared first and so destroyed last: the clip and the audio that stream from the file are
    // gone before the folder is removed.
    TempFolder folder;
    // Two seconds over the streaming limit, with a low sample rate to keep the file small.
    WriteTone(folder.path / "Music.wav", 500, AudioClip::kStreamAboveSeconds + 2, 8000);
    LoopbackAudio audio;
    auto clip = AudioClip::TryLoad((folder.path / "Music.wav").string());
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->isStreaming());
    // A streamed clip keeps no decoded samples, so code that reads pcm() has to allow for an empty
    // buffer. The length is still known.
    EXPECT_TRUE(clip->pcm().empty());
    EXPECT_NEAR(clip->length(), AudioClip::kStreamAboveSeconds + 2, 1e-3);

    AudioSource* source = audio.Source(clip);
    source->Play();
    auto heard = audio.Render(2.0);  // longer than what a stream keeps queued
    // Measures the end of the render, which would be silent if the stream were not refilled after
    // its first buffers ran out.
    EXPECT_GT(Rms(Tail(heard, 0.5, audio.module->frequency())), 0.1);
    // The pitch must come out as written even though the file has its own rate of 8000 Hz.
    EXPECT_NEAR(MeasuredHertz(heard, audio.module->frequency()), 500, 5);
    EXPECT_NEAR(source->time(), 2.0f, 0.01f);

    // Near the end: a plain clip stops, a looped one goes round.
    source->set_time(clip->length() - 0.2f);
    audio.Render(0.5);
    EXPECT_FALSE(source->isPlaying());
    source->set_loop(true);
    // The source stopped at the end of the clip, so it has to be played again before it is moved.
    source->Play();
    source->set_time(clip->length() - 0.2f);
    audio.Render(0.5);
    EXPECT_TRUE(source->isPlaying());
    // Of the 0.5 s rendered, 0.2 s finish the clip and the other 0.3 s are played from its
    // beginning.
    EXPECT_NEAR(source->time(), 0.3f, 0.01f);
    EXPECT_GT(Rms(audio.Render(0.1)), 0.1);
}

TEST(AudioAssets, MixerAssetDefinesGroupsAndExposedParameters) {
    Harness harness;
    auto mixer = Assets::Get<AudioMixer>("audio/TestMixer");
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->master()->name(), "Master");
    ASSERT_TRUE(mixer->FindGroup("Voice"));
    EXPECT_EQ(mixer->FindGroup("Voice")->path(), "Master/SE/Voice");
    EXPECT_EQ(mixer->exposedParameters(),
              (std::vector<std::string>{"MasterVolume", "SEVolume", "BGMVolume", "SEPitch"}));

    // Starts at a value the mixer should not return, so the check below fails if GetFloat reports
    // success without writing.
    float value = 1;
    EXPECT_TRUE(mixer->SetFloat("SEVolume", -200));
    EXPECT_TRUE(mixer->GetFloat("SEVolume", value));
    EXPECT_EQ(value, AudioMixer::kMinDecibels) << "clamped";
    // The floor counts as true silence: the gain is exactly 0, not the small factor that a decibel
    // formula would give. "Voice" was not changed itself; it takes the gain from "SE", its parent.
    EXPECT_EQ(mixer->FindGroup("Voice")->gain(), 0.0f) << "silence reaches the groups below";
    EXPECT_TRUE(mixer->SetFloat("SEPitch", 0.65f));
    EXPECT_FLOAT_EQ(mixer->FindGroup("Voice")->effectivePitch(), 0.65f);
    EXPECT_FALSE(mixer->SetFloat("NoSuchVolume", 0));
    EXPECT_FALSE(mixer->GetFloat("NoSuchVolume", value));
    EXPECT_TRUE(harness.log().Contains("NoSuchVolume"));

    EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibels(1), 0);
    // 20 x log10(0.5) is -6.0206.
    EXPECT_NEAR(AudioMixer::LinearToDecibels(0.5f), -6.0206f, 1e-3);
    // The logarithm of 0 has no finite value, so the result stops at the floor of -80.
    EXPECT_EQ(AudioMixer::LinearToDecibels(0), -80);
    EXPECT_EQ(AudioMixer::LinearToDecibels(2), 0) << "above 1 is still 0 dB";
}

TEST(AudioAssets, FaultsInAMixerAssetAreLoggedAndSkipped) {
    Harness harness;
    // Set before the load, because the errors are logged while the asset is being read.
    harness.ExpectErrors("BrokenMixer.json: ");
    auto mixer = Assets::Get<AudioMixer>("audio/BrokenMixer");
    // Faults do not fail the load: a mixer still comes back, built from the entries that could be
    // used.
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->master()->volumeDecibels(), AudioMixer::kMinDecibels);
    ASSERT_TRUE(mixer->FindGroup("Music"));
    EXPECT_EQ(mixer->FindGroup("Music")->parent(), mixer->master()) << "an unknown parent means the master";
    EXPECT_EQ(mixer->groups().size(), 2u) << "the second 'Music' is skipped";
    EXPECT_EQ(mixer->exposedParameters(), std::vector<std::string>{"MusicVolume"});
    // One load has to report all four faults, so reading goes on after the first one.
    for (const char* fault : {"'Nowhere'", "a name of its own ('Music')", "no group 'Missing'", "'colour'"})
        EXPECT_TRUE(harness.log().Contains(fault)) << fault;
    EXPECT_TRUE(harness.log().Contains("BrokenMixer.json")) << "names the file";
}

TEST(AudioAssets, SourceSettingsComeFromDataAndCarryOverToClonesAndCopies) {
    LoopbackAudio audio;
    // Covers the missing group that is read at the end of this test; the settings before it name a
    // group that exists.
    audio.harness.ExpectErrors("no mixer group 'audio/TestMixer:Nope'");
    auto* object = engine::SceneObject::Create("Template");
    auto* source = object->AddComponent<AudioSource>();
    engine::ReadContext context("inline");
    // The fractions, 0.5 and 1.5, are exact in binary, so the values can be compared with
    // EXPECT_EQ after the change from double to float.
    nlohmann::json data = {
        {"_clip", "audio/Beep"}, {"_volume", 0.5},        {"_pitch", 1.5},
        {"_loop", true},         {"_playOnAwake", false}, {"_spatialBlend", 1},
        {"_minDistance", 2},     {"_maxDistance", 40},    {"_output", "audio/TestMixer:BGM"}};
    ASSERT_TRUE(engine::ReadFields(data, *source, context));
    // Shared by the read, clone and copy checks, so all three must carry the full set of settings.
    // Its assertions return from the lambda alone, and the trace around each call tells which one
    // failed.
    auto expectTemplateSettings = [](const AudioSource& s) {
        ASSERT_TRUE(s.clip());
        EXPECT_EQ(s.clip()->name(), "Beep");
        EXPECT_EQ(s.volume(), 0.5f);
        EXPECT_EQ(s.pitch(), 1.5f);
        EXPECT_TRUE(s.loop());
        EXPECT_FALSE(s.playOnAwake());
        EXPECT_EQ(s.spatialBlend(), 1);
        EXPECT_EQ(s.minDistance(), 2);
        EXPECT_EQ(s.maxDistance(), 40);
        ASSERT_TRUE(s.outputAudioMixerGroup());
        EXPECT_EQ(s.outputAudioMixerGroup()->name(), "BGM");
    };
    {
        SCOPED_TRACE("read");
        expectTemplateSettings(*source);
    }
    {
        SCOPED_TRACE("clone");
        engine::SceneObject* clone = engine::Instantiate(object);
        expectTemplateSettings(*clone->GetComponent<AudioSource>());
        // Instantiate would start the sound if the clone had lost the false it got from the data.
        EXPECT_FALSE(clone->GetComponent<AudioSource>()->isPlaying()) << "no play on awake";
    }
    {
        SCOPED_TRACE("copy");
        auto* copy = engine::SceneObject::Create("Pooled")->AddComponent<AudioSource>();
        // The target is created separately and has no settings from the template, so whatever it
        // shows afterwards came through this call.
        copy->CopySettingsFrom(*source);
        expectTemplateSettings(*copy);
    }

    // A clip made in code survives cloning, and play on awake starts the clone.
    source->set_clip(Tone(440, 1));
    // Changes the template after it was created; the clone has to pick up the new value and play
    // within Instantiate, as no frame is stepped before the check.
    source->set_playOnAwake(true);
    engine::SceneObject* clone = engine::Instantiate(object);
    // Clone and template share one clip object. This one was not loaded from an asset path, so it
    // could not be found again by name.
    EXPECT_EQ(clone->GetComponent<AudioSource>()->clip(), source->clip());
    EXPECT_TRUE(clone->GetComponent<AudioSource>()->isPlaying());

    // Out-of-range values are clamped, a missing group is reported.
    engine::ReadContext bad("inline");
    auto* other = engine::SceneObject::Create("Other")->AddComponent<AudioSource>();
    // The missing group makes the whole read return false, yet the volume is still applied: 3 is
    // clamped to 1.
    EXPECT_FALSE(
        engine::ReadFields(nlohmann::json{{"_volume", 3}, {"_output", "audio/TestMixer:Nope"}}, *other, bad));
    EXPECT_EQ(other->volume(), 1);
    EXPECT_TRUE(audio.harness.log().Contains("no mixer group 'audio/TestMixer:Nope'"));
}

TEST(AudioAssets, HeadlessRunsOnTheLoopbackDeviceWithoutComplaint) {
    // Set before the harness exists, so that the audio module already finds the flag when it is
    // created.
    engine::Application::set_isHeadless(true);
    {
        // The inner scope destroys the harness, and the scene with it, before the flag is put
        // back.
        Harness harness;
        auto* source = engine::SceneObject::Create("Source")->AddComponent<AudioSource>();
        source->set_clip(Tone(440, 1));
        source->Play();
        harness.Step(3);
        engine::AudioModule* module = engine::AudioModule::Find();
        ASSERT_TRUE(module);
        // Headless audio has no device, but the module still exists and a source still counts as
        // playing, so game code needs no special case.
        EXPECT_TRUE(module->isLoopback());
        EXPECT_FALSE(module->hasDevice());
        EXPECT_TRUE(source->isPlaying());
        // Counts warnings and anything more severe, so falling back to loopback has to be silent.
        EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
    }
    // The flag belongs to the whole process, so tests that run later would see it too.
    engine::Application::set_isHeadless(false);
}

}  // namespace
}  // namespace morvella::testing
