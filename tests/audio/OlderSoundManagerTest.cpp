// The older sound manager: its own sources, music by index, delayed effects, fades, named
// sounds and the mixer volumes, heard on the loopback device.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/olvend/MVSoundController.h"
#include "audio/olvend/SoundManager.h"
#include "audio/olvend/SoundSettings.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"

namespace morvella::testing {
namespace {

using engine::AudioSource;
using Olvend::SoundManager::AudioKey;
using Olvend::SoundManager::BGMTransitionController;
using Olvend::SoundManager::MVSoundController;
using Olvend::SoundManager::SoundManager;
using Olvend::SoundManager::SoundSettings;

// Leaves the object inactive after construction, unlike ControllerRig, so that a test can still
// change settings, sources and name lists. The manager has its full set of sources only after
// Wake.
struct ManagerRig {
    explicit ManagerRig(int seSources = 0) {
        object = engine::SceneObject::Create("Sound");
        object->SetActive(false);
        manager = object->AddComponent<SoundManager>();
        manager->mixer() = engine::Assets::Get<engine::AudioMixer>("audio/TestMixer");
        settings = std::make_shared<SoundSettings>();
        manager->soundSettings() = settings;
        for (int i = 0; i < seSources; ++i) {
            auto* source = object->AddComponent<AudioSource>();
            // The source sits on the object and in the manager's list, as if it had been assigned
            // in advance.
            manager->seSources().emplace_back(source);
            preset.push_back(source);
            // The raw pointers serve to compare identity; the Refs turn false once their source is
            // destroyed, which a raw pointer could not show.
            presetRefs.emplace_back(source);
        }
    }
    // Activation wakes the manager, which settles its sources; the step gives its start a frame to
    // write the volumes. Settings meant to show in the first mixer values must be changed before
    // this call.
    void Wake() {
        object->SetActive(true);
        audio.harness.Step();
    }
    float Decibels(const char* parameter) const {
        // A value no test expects, so a parameter that could not be read does not pass for a real
        // 0 dB.
        float value = 99;
        EXPECT_TRUE(manager->mixer()->GetFloat(parameter, value));
        return value;
    }

    LoopbackAudio audio;
    engine::SceneObject* object = nullptr;
    SoundManager* manager = nullptr;
    std::shared_ptr<SoundSettings> settings;
    std::vector<AudioSource*> preset;
    std::vector<engine::Ref<AudioSource>> presetRefs;
};

// A preset effect list survives only if it holds exactly ten sources. Three are not topped up to
// ten: they are destroyed and ten new ones are made.
TEST(OlderSoundManager, WakeKeepsExactlyTenAndTwoSources) {
    struct Case {
        int preset;
        bool kept;
    };
    for (Case c : {Case{0, false}, Case{10, true}, Case{3, false}}) {
        SCOPED_TRACE(c.preset);
        ManagerRig rig(c.preset);
        rig.Wake();
        auto se = rig.manager->GetSEAudioSources();
        auto bgm = rig.manager->GetBGMAudioSources();
        ASSERT_EQ(se.size(), 10u);
        ASSERT_EQ(bgm.size(), 2u);
        if (c.kept) {
            // The same sources in the same order, not merely the same number.
            EXPECT_EQ(se, rig.preset);
        } else {
            for (AudioSource* source : se) {
                ASSERT_TRUE(source);
                EXPECT_EQ(source->outputAudioMixerGroup(), rig.manager->mixer()->FindGroup("SE"));
            }
            for (const auto& old : rig.presetRefs) EXPECT_FALSE(old) << "the old list is destroyed";
        }
        // 10 for effects and 2 for music. With the three old ones left behind it would be 15.
        EXPECT_EQ(rig.object->GetComponents<AudioSource>().size(), 12u);
        for (AudioSource* source : bgm) {
            EXPECT_TRUE(source->loop());
            EXPECT_EQ(source->outputAudioMixerGroup(), rig.manager->mixer()->FindGroup("BGM"));
        }
    }
}

// A volume v becomes 20 * log10(v) decibels, so 0.75 gives -2.4988. Zero, negative and NaN volumes
// have no usable logarithm and go to the floor of -80.
TEST(OlderSoundManager, StartWritesTheVolumesInDecibels) {
    // NaN compares false with everything, so a plain check for "volume <= 0" would let it through
    // to the logarithm; hence a case of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float volume;
        float decibels;
    };
    for (Case c : {Case{1, 0}, Case{0.75f, -2.4988f}, Case{0, -80}, Case{-1, -80}, Case{nan, -80}}) {
        SCOPED_TRACE(c.volume);
        ManagerRig rig;
        rig.settings->master = c.volume;
        rig.settings->se = c.volume;
        rig.settings->bgm = c.volume;
        rig.Wake();
        for (const char* parameter : {"MasterVolume", "SEVolume", "BGMVolume"})
            EXPECT_NEAR(rig.Decibels(parameter), c.decibels, 1e-3) << parameter;
    }
    ManagerRig rig;
    rig.Wake();
    // A change while running goes two ways: into the shared settings object and, converted, into
    // the mixer.
    rig.manager->SetSEVolume(0.5f);
    EXPECT_FLOAT_EQ(rig.settings->se, 0.5f);
    EXPECT_NEAR(rig.Decibels("SEVolume"), -6.0206f, 1e-3);
}

// Index 0 or 1 names a source and takes it even if busy. Any other index means the first free one,
// and -1 comes back if there is none.
TEST(OlderSoundManager, PlayBGMPicksTheSourceByIndex) {
    enum class Busy { None, First, Both, FirstPaused };
    struct Case {
        const char* name;
        Busy busy;
        int index;
        int expected;
    };
    const Case cases[] = {
        {"-1 takes the first free", Busy::None, -1, 0},
        {"0", Busy::None, 0, 0},
        {"1", Busy::None, 1, 1},
        {"5 takes the first free", Busy::None, 5, 0},
        {"a busy first source is passed over", Busy::First, -1, 1},
        {"a paused one is passed over too", Busy::FirstPaused, 5, 1},
        {"none free", Busy::Both, -1, -1},
        {"an index plays even on a busy source", Busy::Both, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerRig rig;
        rig.Wake();
        auto clip = Tone(440, 1);
        // First, Both and FirstPaused all start by filling source 0; the next two lines add what
        // sets them apart.
        if (c.busy != Busy::None) rig.manager->PlayBGM(clip, 0);
        if (c.busy == Busy::Both) rig.manager->PlayBGM(clip, 1);
        if (c.busy == Busy::FirstPaused) rig.manager->PauseBGM(0);
        auto other = Tone(300, 1);
        // Volume, pitch and loop all differ from what the source would have anyway; the music
        // sources loop from the wake on, so false must really be written.
        int got = rig.manager->PlayBGM(other, c.index, 0.5f, 1.5f, false);
        EXPECT_EQ(got, c.expected);
        // With -1 there is no source to look at.
        if (got >= 0) {
            AudioSource* source = rig.manager->BGMSource(got);
            EXPECT_EQ(source->clip(), other);
            EXPECT_FLOAT_EQ(source->volume(), 0.5f);
            EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
            EXPECT_FALSE(source->loop());
            EXPECT_TRUE(source->isPlaying());
        }
    }
    ManagerRig rig;
    rig.Wake();
    // A missing clip decides before the index does: source 0 is free and still the answer is -1.
    EXPECT_EQ(rig.manager->PlayBGM(std::shared_ptr<engine::AudioClip>{}, 0), -1) << "no clip";
}

// Renders across the moment a delayed effect starts. The delay is 0.3 s, so 0 to 0.28 s must be
// silent and the end of the next 0.1 s must not be.
TEST(OlderSoundManager, DelayedEffectIsHeardOnTime) {
    ManagerRig rig;
    rig.settings->se = 1;
    rig.settings->master = 1;
    rig.Wake();
    auto clip = Tone(440, 0.5f, 24000);
    rig.manager->PlaySE(clip, 1, 1, 0.3f);
    auto se = rig.manager->GetSEAudioSources();
    // A waiting source counts as playing. If it did not, the next effect would take it and the
    // delayed one would be lost.
    EXPECT_TRUE(SoundManager::IsSourcePlaying(se[0]));
    rig.manager->PlaySE(clip);
    EXPECT_EQ(se[1]->clip(), clip) << "the next effect takes the next free source";
    // This second effect has no delay and would be heard in the stretch that has to be silent.
    se[1]->Stop();

    auto early = rig.audio.Render(0.28);
    EXPECT_LT(Rms(early), 1e-6);
    auto late = rig.audio.Render(0.1);
    // The window covers 0.28 to 0.38 s; its last half begins at 0.33 s, clear of the start at 0.3
    // s.
    EXPECT_GT(Rms(std::span<const float>(late).last(late.size() / 2)), 0.05);
}

// Drives the fade controller by hand, without a manager, so that each step has a known length.
TEST(OlderSoundManager, FadesRunLastFirstAndLandOnTheTarget) {
    LoopbackAudio audio;
    auto* a = audio.Source(Tone(440, 1));
    auto* b = audio.Source(Tone(440, 1));
    BGMTransitionController fades;
    std::vector<char> order;
    a->set_volume(1);
    b->set_volume(0);
    // The arguments are source, seconds, target volume and a callback for the end. Updates of 0.25
    // s take this source through 1, 0.75, 0.5, 0.25 and 0, because the first one only records the
    // start.
    fades.Add(a, 1, 0, [&] { order.push_back('a'); });
    fades.Add(b, 1, 1, [&] { order.push_back('b'); });
    fades.Update(0.25f);
    EXPECT_FLOAT_EQ(a->volume(), 1) << "the first step sets the start";
    fades.Update(0.25f);
    EXPECT_FLOAT_EQ(a->volume(), 0.75f);
    EXPECT_FLOAT_EQ(b->volume(), 0.25f);
    fades.Update(0.25f);
    fades.Update(0.25f);
    EXPECT_FLOAT_EQ(a->volume(), 0.25f);
    EXPECT_TRUE(order.empty());
    fades.Update(0.25f);  // a step past the time
    EXPECT_FLOAT_EQ(a->volume(), 0);
    EXPECT_FLOAT_EQ(b->volume(), 1);
    // Both fades end in the same update, so the order shows that the list is worked from its end:
    // b was added last and reports first.
    EXPECT_EQ(order, (std::vector<char>{'b', 'a'})) << "last first, each once";
    EXPECT_TRUE(fades.procUnits().empty());
    fades.Update(0.25f);
    // A finished fade has left the list, so a further update cannot call its callback again.
    EXPECT_EQ(order.size(), 2u);

    int finished = 0;
    // With a time of 0 there is nothing to divide by; the first update goes from 1 straight to 0.5
    // and reports the end.
    fades.Add(b, 0, 0.5f, [&] { ++finished; });
    fades.Update(0.25f);
    EXPECT_FLOAT_EQ(b->volume(), 0.5f) << "time 0 lands at once";
    EXPECT_EQ(finished, 1);

    // A source destroyed under its fade ends it; the finish still runs once.
    finished = 0;
    fades.Add(a, 1, 0, [&] { ++finished; });
    // Callers may hang further steps on the callback, so it has to run even though the source is
    // gone. The second update shows that it does not run twice.
    engine::DestroyImmediate(a->sceneObject());
    fades.Update(0.1f);
    fades.Update(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(fades.procUnits().empty());
}

// Here the manager advances the fade in its own frames; the test only steps the game.
TEST(OlderSoundManager, TransitBGMFadesOnGameTime) {
    ManagerRig rig;
    rig.Wake();
    rig.manager->PlayBGM(Tone(440, 1), 0, 1);
    bool finished = false;
    rig.manager->TransitBGM(0, 0.5f, 0, [&] { finished = true; });
    // An index without a source adds no fade, and its callback is dropped rather than called at
    // once.
    rig.manager->TransitBGM(7, 0.5f, 0, [] { FAIL() << "no source 7"; });
    EXPECT_EQ(rig.manager->transition().procUnits().size(), 1u);
    // 40 frames are 0.67 s, enough for the 0.5 s fade and the first step that only sets the start.
    rig.audio.harness.Step(40);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(rig.manager->BGMSource(0)->volume(), 0);
}

// Names, sources and clips are parallel lists: the position of a name is its key. Here
// bodylandinmouth is 0, with an empty source entry, and bodymiss is 1.
TEST(OlderSoundManager, NamedSoundsLogsAndKeysOutOfRange) {
    ManagerRig rig;
    auto* named = rig.object->AddComponent<AudioSource>();
    // Keeps the source quiet on waking, so that the Play below is what starts it.
    named->set_playOnAwake(false);
    named->set_clip(Tone(440, 1));
    rig.manager->audioNames() = {"bodylandinmouth", "bodymiss"};
    rig.manager->audioDatas() = {nullptr, named};
    rig.manager->audioClips() = {Tone(440, 1)};
    rig.Wake();
    LogCapture& log = rig.audio.harness.log();

    rig.manager->Play("bodymiss");
    EXPECT_TRUE(named->isPlaying());
    rig.manager->Stop(AudioKey::bodymiss);
    EXPECT_FALSE(named->isPlaying());
    rig.manager->PlayOneShot("bodymiss");
    EXPECT_TRUE(named->isPlaying());

    // Announced before the call that logs it. The name yay exists as a key but not in audioNames,
    // and it is that list a text is looked up in.
    rig.audio.harness.ExpectErrors("のAudioKeyへの変換に失敗しました。");
    rig.manager->Play("yay");
    EXPECT_TRUE(log.Contains("yayのAudioKeyへの変換に失敗しました。"));

    // Past the lists, or an empty entry: logged, nothing plays.
    rig.manager->Play(AudioKey::bodylandinmouth);
    rig.manager->Play(AudioKey::yay);
    // Once for the empty entry at key 0 and once for a key past the end of the list.
    EXPECT_EQ(log.Count("no source in audioDatas"), 2);
    EXPECT_EQ(rig.manager->PlayBGM(AudioKey::boo), -1);
    rig.manager->PlaySE(AudioKey::boo);
    // Music and effects share audioClips, so the same missing key is logged by both calls.
    EXPECT_EQ(log.Count("no clip in audioClips"), 2);
    EXPECT_EQ(rig.manager->PlayBGM(AudioKey::bodylandinmouth), 0);

    rig.manager->PauseBGM(0);
    EXPECT_TRUE(rig.manager->BGMSource(0)->isPaused());
    rig.manager->UnPauseBGM(0);
    EXPECT_TRUE(rig.manager->BGMSource(0)->isPlaying());
    // Source 1 never played; stopping it is logged just the same.
    rig.manager->StopBGM(1);
    for (const char* line : {"Pause : 0", "UnPause : 0", "Stop : 1"}) EXPECT_TRUE(log.Contains(line)) << line;
}

// The controller keeps the index its last music was given, and pause, fade and stop act on that
// source alone.
TEST(OlderSoundController, PlaysFadesAndStopsTheMusicItRemembers) {
    ManagerRig rig;
    rig.Wake();
    // On an object of its own, so it can reach the manager only through the manager's instance.
    auto* controller = engine::SceneObject::Create("Controller")->AddComponent<MVSoundController>();
    controller->titleBGMClip = Tone(440, 1);
    controller->mainBGMClip = Tone(300, 1);
    rig.audio.harness.Step();
    EXPECT_EQ(controller->sound(), rig.manager) << "takes the manager's instance";
    EXPECT_EQ(MVSoundController::Instance(), controller);

    // Occupies source 0, so the controller's music must land on 1 and an index wrongly left at 0
    // would show.
    rig.manager->PlayBGM(Tone(200, 1), 0);
    controller->PlayBGM(MVSoundController::BGM::Main);
    EXPECT_EQ(controller->bgmSourceIdx(), 1) << "the free source's index";
    AudioSource* music = rig.manager->BGMSource(1);
    EXPECT_EQ(music->clip(), controller->mainBGMClip);
    EXPECT_TRUE(music->loop());

    controller->PauseBGM();
    EXPECT_TRUE(music->isPaused());
    controller->UnPauseBGM();
    EXPECT_TRUE(music->isPlaying());

    bool stopped = false;
    // One second down to 0. The callback stops the music from within the fade's own update, which
    // has to work while the fade is being finished.
    controller->SetBGMVolume(1, 0, [&] {
        controller->StopBGM();
        stopped = true;
    });
    rig.audio.harness.Step(30);
    // 30 frames are half the fade. The tolerance covers the first step, which sets the start and
    // moves nothing: one frame is about 0.017.
    EXPECT_NEAR(music->volume(), 0.5f, 0.05f);
    EXPECT_TRUE(music->isPlaying());
    // 65 frames in all, 1.08 s, so the fade has ended and the callback has run.
    rig.audio.harness.Step(35);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(rig.manager->BGMSource(0)->isPlaying()) << "the other source plays on";
}

// A new pitch is stored and also written to effects already under way, so running sounds follow it
// at once.
TEST(OlderSoundController, PitchReachesPlayingAndPausedEffects) {
    ManagerRig rig;
    rig.Wake();
    auto* controller = engine::SceneObject::Create("Controller")->AddComponent<MVSoundController>();
    auto se = rig.manager->GetSEAudioSources();
    rig.manager->PlaySE(Tone(440, 1));
    rig.manager->PlaySE(Tone(440, 1));
    // A paused source is not playing by isPlaying, yet it must change too, or it would resume at
    // the old pitch.
    se[1]->Pause();
    controller->SetSEPitch(0.5f);
    EXPECT_FLOAT_EQ(controller->sePitch(), 0.5f);
    EXPECT_FLOAT_EQ(se[0]->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(se[1]->pitch(), 0.5f) << "paused";
    // Idle sources are left alone.
    EXPECT_FLOAT_EQ(se[2]->pitch(), 1) << "idle";
}

}  // namespace
}  // namespace morvella::testing
