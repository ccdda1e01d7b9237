// The older sound layers beside the manager: the controller's character sounds, the older
// players, the music demo and the frog's lists.

#include <gtest/gtest.h>

#include "audio/MVCharacterSEObject.h"
#include "audio/olvend/BaseSoundPlayer.h"
#include "audio/olvend/FrogSounds.h"
#include "audio/olvend/MVSoundController.h"
#include "audio/olvend/SoundDemo.h"
#include "audio/olvend/SoundManager.h"
#include "audio/olvend/SoundPlayer.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Random.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace morvella::testing {
namespace {

using engine::Assets;
using engine::AudioSource;
using Olvend::SoundManager::MVSoundController;
using Olvend::SoundManager::SoundManager;

// Puts the manager and the controller on one object and hands the tests the manager's effect
// sources, so a test can call a controller handler and then read off which source it took.
struct ControllerRig {
    ControllerRig() {
        auto* object = engine::SceneObject::Create("Sound");
        // Kept inactive while it is wired up: the mixer and the character table have to be in
        // place before the components wake in SetActive(true).
        object->SetActive(false);
        manager = object->AddComponent<SoundManager>();
        manager->mixer() = Assets::Get<engine::AudioMixer>("audio/TestMixer");
        controller = object->AddComponent<MVSoundController>();
        walker = Assets::Get<MVCharacterSEObject>("audio-game/sets/Walker");
        // The table goes by character id. Only Walker is entered, so any other id finds no set.
        controller->characterSETable.Add("Walker",
                                         ObjectValue{engine::AssetRef("audio-game/sets/Walker"), {}});
        object->SetActive(true);
        audio.harness.Step();
        // Fetched after the wake because the manager builds its sources there; asked for earlier,
        // the list would not hold the ten that the tests index.
        se = manager->GetSEAudioSources();
    }
    /// A character of that id (a template of the test assets).
    static PeltoCharacter* Character(const std::string& id) {
        // Each call makes a new instance, so two calls with the same id give two different
        // characters that share one sound set. A failed instantiation gives null.
        engine::SceneObject* object =
            engine::Instantiate(Assets::Get<engine::Template>("audio-game/olvend/" + id));
        return object ? object->GetComponent<PeltoCharacter>() : nullptr;
    }
    // Counts by the manager's own test and not by isPlaying, so a source still waiting out its
    // delay is included.
    int Busy() const {
        int n = 0;
        for (AudioSource* s : se) n += SoundManager::IsSourcePlaying(s) ? 1 : 0;
        return n;
    }

    // Declared first: the audio is up before the constructor body creates objects, and it is torn
    // down after the other members.
    LoopbackAudio audio;
    SoundManager* manager = nullptr;
    MVSoundController* controller = nullptr;
    std::shared_ptr<MVCharacterSEObject> walker;
    std::vector<AudioSource*> se;
};

// Runs the same checks for four controller events, which differ only in the clip list they draw
// from.
TEST(OlderSoundController, CharacterSoundsComeFromTheCharactersSet) {
    using Handler = void (*)(MVSoundController*, PeltoCharacter*);
    struct Case {
        const char* name;
        Handler handler;
        // A pointer to the getter, so that each case can name its list before a rig, and with it a
        // set, exists.
        const MVCharacterSEObject::ClipList& (MVCharacterSEObject::*list)() const;
    };
    const Case cases[] = {
        {"seen above", [](MVSoundController* c, PeltoCharacter* p) { c->OnVisibleObjectUp(p); },
         &MVCharacterSEObject::se_FallingUp},
        {"seen below", [](MVSoundController* c, PeltoCharacter* p) { c->OnVisibleObjectDown(p); },
         &MVCharacterSEObject::se_FallingDown},
        {"into the mouth", [](MVSoundController* c, PeltoCharacter* p) { c->OnEnterMouth(p); },
         &MVCharacterSEObject::se_InMouth},
        {"hits the face", [](MVSoundController* c, PeltoCharacter* p) { c->OnHitElite(p); },
         &MVCharacterSEObject::se_MissMouth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no source is busy and no lock is left from the case before.
        ControllerRig rig;
        // Volume and pitch both differ from 1, so an untouched source could not pass the checks
        // below.
        MVRuntimeData::set_CharacterSEVolume(0.6f);
        rig.controller->SetSEPitch(1.25f);
        c.handler(rig.controller, rig.Character("Walker"));
        ASSERT_EQ(rig.Busy(), 1);
        // With nothing playing, the first free source is the first of the list.
        AudioSource* played = rig.se[0];
        const auto& list = ((*rig.walker).*c.list)();
        // A list may hold several clips and the draw is not fixed, so belonging to the list is all
        // that is asked.
        EXPECT_NE(std::find(list.begin(), list.end(), played->clip()), list.end());
        EXPECT_FLOAT_EQ(played->volume(), 0.6f) << "the run's character volume";
        EXPECT_FLOAT_EQ(played->pitch(), 1.25f) << "the stored pitch";

        // Locked per character while a clip of its set plays; free again once it ends.
        c.handler(rig.controller, rig.Character("Walker"));
        // This Walker is a new instance and is refused all the same: the lock follows the
        // character's set, not the object.
        EXPECT_EQ(rig.Busy(), 1);
        rig.controller->lockSePerCharacter = false;
        c.handler(rig.controller, rig.Character("Walker"));
        // No frame has passed since the first sound, so that one still counts and the new one
        // makes two.
        EXPECT_EQ(rig.Busy(), 2) << "unlocked";
        c.handler(rig.controller, rig.Character("Stranger"));
        c.handler(rig.controller, nullptr);
        EXPECT_EQ(rig.Busy(), 2) << "no set, no character: nothing";
    }
    // The run data is static and outlives the rigs; later tests would otherwise inherit 0.6.
    MVRuntimeData::set_CharacterSEVolume(1);
}

TEST(OlderSoundController, LockEndsWithTheClip) {
    ControllerRig rig;
    rig.controller->OnEnterMouth(rig.Character("Walker"));  // Tone, 1 s
    rig.audio.harness.Step();
    rig.controller->OnHitElite(rig.Character("Walker"));
    EXPECT_EQ(rig.Busy(), 1) << "another moment of the same set is locked too";
    // 1.1 s of sound outlasts the 1 s clip. Since the next check finds no busy source, the same
    // request that was refused above now gets through.
    rig.audio.Render(1.1);
    rig.audio.harness.Step();
    EXPECT_EQ(rig.Busy(), 0);
    rig.controller->OnHitElite(rig.Character("Walker"));
    EXPECT_EQ(rig.Busy(), 1);
}

// The delay is drawn at random between 0.5 and 1 s, so the test checks only what holds for every
// draw: silence before 0.5 s and sound by 1.05 s.
TEST(OlderSoundController, JoinSoundWaitsHalfASecondToOne) {
    for (std::uint32_t seed : {1u, 7u, 99u}) {
        SCOPED_TRACE(seed);
        ControllerRig rig;
        // Full volumes keep the mixer from pushing the Blip below the 0.01 threshold.
        rig.manager->SetMasterVolume(1);
        rig.manager->SetSEVolume(1);
        // Seeded after the rig is built, so draws made during the setup cannot shift the delay.
        engine::Random::InitState(seed);
        rig.controller->OnConnectCharacter(rig.Character("Walker"));
        EXPECT_EQ(rig.se[0]->clip(), rig.walker->se_Attach()[0]);
        EXPECT_TRUE(SoundManager::IsSourcePlaying(rig.se[0])) << "waiting counts as playing";
        EXPECT_LT(Rms(rig.audio.Render(0.49)), 1e-6) << "silent for the first half second";
        // The latest start, at 1 s, still leaves 0.05 s of the Blip inside this window; the
        // earliest, at 0.5 s, lies in it whole.
        auto rest = rig.audio.Render(0.56);  // to 1.05 s; the Blip lasts 0.1 s
        EXPECT_GT(Rms(rest), 0.01) << "heard by one second";
    }
}

// This player keeps a playing mark for each source and clears it by elapsed time: delay plus clip
// length.
TEST(OlderSoundPlayer, SourceCountsAsPlayingForItsDelayAndClipLength) {
    LoopbackAudio audio;
    auto* object = engine::SceneObject::Create("Player");
    object->SetActive(false);
    auto* player = object->AddComponent<SoundPlayer>();
    player->mixer() = Assets::Get<engine::AudioMixer>("audio/TestMixer");
    player->settings() = std::make_shared<SoundPlayerSettings>();
    player->settings()->se = 0.5f;
    object->SetActive(true);
    audio.harness.Step();

    ASSERT_EQ(player->seStates().size(), 10u);
    ASSERT_EQ(player->bgmStates().size(), 2u);
    EXPECT_EQ(player->bgmStates()[0].target->outputAudioMixerGroup(), player->mixer()->FindGroup("BGM"));
    float db = 0;
    ASSERT_TRUE(player->mixer()->GetFloat("SEVolume", db));
    // Half volume in decibels: 20 * log10(0.5) = -6.0206.
    EXPECT_NEAR(db, -6.0206f, 1e-3);
    ASSERT_TRUE(player->mixer()->GetFloat("MasterVolume", db));
    // The test never sets the master volume, so this pins its default: 20 * log10(0.75) = -2.4988.
    EXPECT_NEAR(db, -2.4988f, 1e-3);

    auto clip = Tone(440, 0.5f);
    // Marked for 0.25 + 0.5 = 0.75 s. The result is the index of the source used.
    EXPECT_EQ(player->PlaySE(clip, 0.25f, SoundPlayer::AudioSourceParameters{0.4f, 1.5f, false}), 0);
    AudioSource* first = player->seStates()[0].target.get();
    EXPECT_FLOAT_EQ(first->volume(), 0.4f);
    EXPECT_FLOAT_EQ(first->pitch(), 1.5f);
    EXPECT_EQ(player->PlaySE(clip), 1) << "the first source is marked playing";
    // Without a clip the call returns -1, the same answer callers get when nothing was played.
    EXPECT_EQ(player->PlaySE(nullptr), -1);

    audio.harness.Step(40);  // 0.67 s: past the second's length, not the first's delay + length
    // At pitch 1.5 the clip itself is over after 0.25 + 0.33 = 0.58 s. The mark is still set at
    // 0.67 s, so it counts the plain clip length and ignores the pitch.
    EXPECT_TRUE(player->seStates()[0].isPlaying);
    EXPECT_FALSE(player->seStates()[1].isPlaying);
    // Source 1 was released after its 0.5 s and is the first free one again, as source 0 is still
    // marked.
    EXPECT_EQ(player->PlaySE(clip), 1);
    audio.harness.Step(10);  // 0.83 s
    EXPECT_FALSE(player->seStates()[0].isPlaying);
    EXPECT_EQ(player->PlayBGM(clip), 0);
    EXPECT_TRUE(player->bgmStates()[0].isPlaying);
}

TEST(OlderSoundPlayer, BaseDoesNothingAndTheDefaultBuildsItsSet) {
    LoopbackAudio audio;
    auto* object = engine::SceneObject::Create("Players");
    auto* base = object->AddComponent<BaseSoundPlayer>();
    EXPECT_EQ(BaseSoundPlayer::Instance(), base);
    // -1 tells the caller that no source was taken; the base never adds one to the object, as the
    // empty component list below shows.
    EXPECT_EQ(base->PlayBGM(Tone(440, 1)), -1);
    base->PlaySE(Tone(440, 1));
    base->StopBGM(0);
    base->PauseBGM(0);
    base->UnPauseBGM(0);
    EXPECT_TRUE(object->GetComponents<AudioSource>().empty());

    auto* player = object->AddComponent<DefaultSoundPlayer>();
    // Instance is one slot shared by the whole family, so the derived player replaces the base
    // even on the same object.
    EXPECT_EQ(BaseSoundPlayer::Instance(), player) << "the one that woke last";
    EXPECT_EQ(player->PlayBGM(Tone(440, 1)), -1);
    EXPECT_TRUE(player->seSources().empty()) << "nothing sets the sources up on its own";
    // Has to be called before the player has any source; until then its lists are empty.
    player->SetUpSources();
    ASSERT_EQ(player->seSources().size(), 8u);
    ASSERT_EQ(player->bgmSources().size(), 2u);
    for (const auto& wrapped : player->seSources()) {
        EXPECT_EQ(wrapped.state, BaseSoundPlayer::AudioSourceState::Free);
        ASSERT_TRUE(wrapped.source);
        EXPECT_FALSE(wrapped.source->isPlaying());
    }
    // 8 effect sources and 2 for music; the base contributes none.
    EXPECT_EQ(object->GetComponents<AudioSource>().size(), 10u);
    engine::DestroyImmediate(object);
    EXPECT_EQ(BaseSoundPlayer::Instance(), nullptr);
}

// Entering and leaving slow motion exchange the clip on one and the same source.
TEST(OlderSoundDemo, SlowMotionSwapsTheLoop) {
    LoopbackAudio audio;
    auto* object = engine::SceneObject::Create("Demo");
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    auto* demo = object->AddComponent<SoundDemo>();
    demo->NormalBGM = Tone(440, 1);
    demo->SlowmotionBGM = Tone(220, 1);
    object->SetActive(true);
    EXPECT_EQ(demo->source(), source);

    source->set_clip(demo->NormalBGM);
    source->Play();
    // Moves playback away from the start; otherwise the time check below would pass even without a
    // restart.
    audio.Render(0.3);
    demo->OnEnterSlowmotion();
    EXPECT_EQ(source->clip(), demo->SlowmotionBGM);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0, 1e-3) << "stopped first, so it starts over";
    // The loops lie an octave apart, so the measured pitch tells which one is really heard, not
    // merely which is assigned.
    EXPECT_NEAR(MeasuredHertz(audio.Render(0.2), audio.module->frequency()), 220, 5);
    demo->OnExitSlowmotion();
    EXPECT_EQ(source->clip(), demo->NormalBGM);
    EXPECT_NEAR(MeasuredHertz(audio.Render(0.2), audio.module->frequency()), 440, 5);
}

TEST(OlderFrogSounds, EachPropertyDrawsFromItsListOrGivesNone) {
    LoopbackAudio audio;
    VL3::FrogSounds frog;
    auto a = Tone(440, 0.1f), b = Tone(550, 0.1f);
    frog.m_croak.items = {a, b};
    frog.m_jump.items = {a};
    EXPECT_EQ(frog.Jump(), a);
    // The draw is random, so it is repeated. Each result must come from the list, but both clips
    // need not turn up.
    for (int i = 0; i < 20; ++i) {
        auto croak = frog.Croak();
        EXPECT_TRUE(croak == a || croak == b);
    }
    for (auto pick :
         {&VL3::FrogSounds::Spit, &VL3::FrogSounds::CallForHelp, &VL3::FrogSounds::Squish,
          &VL3::FrogSounds::TongueShoot, &VL3::FrogSounds::TongueRetract, &VL3::FrogSounds::TongueStick})
        EXPECT_EQ((frog.*pick)(), nullptr) << "an empty list gives none";
}

}  // namespace
}  // namespace morvella::testing
