// "OlderSoundDev" on the game's own content, heard on the loopback device: each button runs
// its older sound operation, seen in the sources and the mixer's values.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "audio/MVCharacterSEObject.h"
#include "audio/olvend/BaseSoundPlayer.h"
#include "audio/olvend/FrogSounds.h"
#include "audio/olvend/MVSoundController.h"
#include "audio/olvend/MVSoundTableObject.h"
#include "audio/olvend/SoundDemo.h"
#include "audio/olvend/SoundManager.h"
#include "audio/olvend/SoundPlayer.h"
#include "audio/olvend/SoundSettings.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

using engine::AudioSource;
using Olvend::SoundManager::MVSoundController;
using Olvend::SoundManager::SoundManager;

// Runs the older sound layer on the game's own assets and checks it by state: which sources play
// which clip, and what the mixer's parameters read. DevScene brings up the scene with a loopback
// audio module, keeps the manager and the controller, and offers the queries that the button table
// uses. The first test presses the buttons in a fixed order, since some rows rely on what earlier
// ones started; the second loads the assets directly and then walks the clip lists of two scenes.
struct DevScene {
    DevScene() {
        // The module goes in before the load, so it is there when the scene's sources come up. The
        // engine owns it; the member is a borrowed pointer.
        audio = static_cast<engine::AudioModule*>(harness.engine().AddOwnedModule(
            std::make_unique<engine::AudioModule>(engine::AudioModule::Output::Loopback)));
        harness.Load("OlderSoundDev");
        harness.Step(2);
        // Both instances are fetched after the load and two frames. They may be null, which the
        // test checks before it uses them.
        manager = SoundManager::Instance();
        controller = MVSoundController::Instance();
    }
    // Invokes the button's click event directly, without a pointer, and then runs one frame. A
    // missing button ends only this helper and not the calling test, because a gtest assertion
    // returns from the function it stands in.
    void Press(const std::string& what) {
        engine::SceneObject* button = engine::FindObject("Canvas/Run_" + what);
        ASSERT_NE(button, nullptr) << what;
        button->GetComponent<engine::Button>()->onClick().Invoke();
        harness.Step();
    }
    /// An effect source that plays (or waits to play) a clip of that name.
    bool EffectPlays(const std::string& clip) const {
        // Compares the clip's name, not its pointer, and passes over a source that has no clip.
        for (AudioSource* s : manager->GetSEAudioSources())
            if (SoundManager::IsSourcePlaying(s) && s->clip() && s->clip()->name() == clip) return true;
        return false;
    }
    // Meant for operations that may play any clip of a set, so one match is enough. Null entries
    // are skipped, and an empty list gives false.
    bool EffectPlaysOneOf(const MVCharacterSEObject::ClipList& list) const {
        for (const auto& clip : list)
            if (clip && EffectPlays(clip->name())) return true;
        return false;
    }
    void StopEffects() const {
        for (AudioSource* s : manager->GetSEAudioSources()) s->Stop();
    }
    float Decibels(const char* parameter) const {
        // 99 equals none of the levels the test expects, so a value that was not written cannot
        // pass by accident.
        float value = 99;
        manager->mixer()->GetFloat(parameter, value);
        return value;
    }
    AudioSource* Named(const char* name) const {
        engine::SceneObject* o = engine::FindObject(std::string("Sound/Named/") + name);
        return o ? o->GetComponent<AudioSource>() : nullptr;
    }

    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    engine::AudioModule* audio = nullptr;
    SoundManager* manager = nullptr;
    MVSoundController* controller = nullptr;
};

TEST(OlderSoundDevTest, EachButtonRunsItsOperation) {
    DevScene dev;
    ASSERT_NE(dev.manager, nullptr);
    ASSERT_NE(dev.controller, nullptr);
    EXPECT_EQ(dev.controller->sound(), dev.manager);
    // 20 * log10(0.75) = -2.4988, so this shows the linear setting arriving in the mixer as
    // decibels.
    EXPECT_NEAR(dev.Decibels("BGMVolume"), -2.4988f, 1e-3) << "the settings' 0.75";
    auto* demo = engine::FindFirstObjectOfType<SoundDemo>();
    auto* player = engine::FindFirstObjectOfType<SoundPlayer>();
    auto* defaults = engine::FindFirstObjectOfType<DefaultSoundPlayer>();
    ASSERT_TRUE(demo && player && defaults);
    auto farmer = engine::Assets::Get<MVCharacterSEObject>("settings/audio/characters/Farmer");
    ASSERT_NE(farmer, nullptr);
    AudioSource* music = dev.manager->BGMSource(0);
    // Playing and paused are separate flags: true, false is running; false, true is paused; false,
    // false is stopped. Comparing both keeps a paused track from passing for a stopped one.
    auto bgm = [music](bool playing, bool paused) {
        return music->isPlaying() == playing && music->isPaused() == paused;
    };
    // Heard through the layers' own mixer.
    dev.Press("se");
    // Renders a tenth of a second and measures its level; silence would give an RMS of 0.
    EXPECT_GT(Rms(dev.audio->Render(dev.audio->frequency() / 10)), 0.01);
    // Announced ahead of the unknownName row, which provokes this error on purpose and then looks
    // for the same text in the log.
    dev.harness.ExpectErrors("nothingのAudioKeyへの変換に失敗しました。");

    // One button and the state it should leave behind. The predicate is called after the row's
    // frames have run, so it reads the live objects then and not when the table is built.
    struct Case {
        const char* what;
        std::function<bool()> done;
        // Frames from the press to the check, counting the one that Press runs itself.
        int frames = 1;
    };
    // The rows form a sequence: bgm starts the track that pause, unpause, fade and stop act on,
    // and stopNamed needs the source that named started. Moving or removing a row can change what
    // the following ones find.
    const Case cases[] = {
        {"se", [&] { return dev.EffectPlays("Pop"); }},
        {"seLate", [&] { return dev.EffectPlays("confirm"); }},
        {"bgm", [&] { return bgm(true, false) && music->clip()->name() == "Wind" && music->loop(); }},
        {"pause", [&] { return bgm(false, true); }},
        {"unpause", [&] { return bgm(true, false); }},
        {"fade", [&] { return bgm(true, false) && music->volume() == 0; }, 70},
        {"stop", [&] { return bgm(false, false); }},
        {"named", [&] { return dev.Named("yay")->isPlaying(); }},
        {"stopNamed", [&] { return !dev.Named("yay")->isPlaying(); }},
        {"oneShot", [&] { return dev.Named("golfclap")->isPlaying(); }},
        {"unknownName",
         [&] { return dev.harness.log().Contains("nothingのAudioKeyへの変換に失敗しました。"); }},
        {"volume1", [&] { return dev.Decibels("MasterVolume") == 0 && dev.Decibels("SEVolume") == 0; }},
        {"volumeHalf", [&] { return std::abs(dev.Decibels("BGMVolume") + 6.0206f) < 1e-3; }},
        {"volume0", [&] { return dev.Decibels("MasterVolume") == -80 && dev.manager->SEVolume() == 0; }},
        {"music",
         [&] {
             // The controller gives the music source in use by index, which need not be 0, so it
             // is asked here instead of taking the source held above.
             AudioSource* on = dev.manager->BGMSource(dev.controller->bgmSourceIdx());
             return on && on->isPlaying() && on->clip() == dev.controller->mainBGMClip;
         }},
        {"pitch", [&] { return dev.controller->sePitch() == 1.5f; }},
        {"player", [&] { return player->seStates()[0].isPlaying; }},
        {"defaultSetUp",
         [&] { return defaults->seSources().size() == 8 && defaults->bgmSources().size() == 2; }},
        {"visibleUp", [&] { return dev.EffectPlaysOneOf(farmer->se_FallingUp()); }},
        {"visibleDown", [&] { return dev.EffectPlaysOneOf(farmer->se_FallingDown()); }},
        {"connect", [&] { return dev.EffectPlaysOneOf(farmer->se_Attach()); }},
        {"enterMouth", [&] { return dev.EffectPlaysOneOf(farmer->se_InMouth()); }},
        {"hitElite", [&] { return dev.EffectPlaysOneOf(farmer->se_MissMouth()); }},
        {"slowOn",
         [&] { return demo->source()->isPlaying() && demo->source()->clip() == demo->SlowmotionBGM; }},
        {"slowOff", [&] { return demo->source()->isPlaying() && demo->source()->clip() == demo->NormalBGM; }},
        {"frogJump", [&] { return dev.EffectPlays("Jump"); }},
        {"frogCroak", [&] { return dev.EffectPlays("Croak"); }},
        {"frogSpit", [&] { return dev.EffectPlays("Spit"); }},
        {"frogCallForHelp", [&] { return dev.EffectPlays("CallForHelp"); }},
        {"frogSquish", [&] { return dev.EffectPlays("Squish"); }},
        {"frogTongueShoot", [&] { return dev.EffectPlays("TongueShoot"); }},
        {"frogTongueRetract", [&] { return dev.EffectPlays("TongueRetract"); }},
        {"frogTongueStick", [&] { return dev.EffectPlays("TongueStick"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Silences the effects of the row before, so that a clip still sounding cannot satisfy
        // this one. The music is left alone because the bgm rows carry its state over.
        dev.StopEffects();
        dev.Press(c.what);
        // Press has already run one frame: fade's 70 leaves 69 to go, and a row with the default
        // of 1 adds none.
        dev.harness.Step(c.frames - 1);
        EXPECT_TRUE(c.done());
    }
    EXPECT_TRUE(dev.harness.SavePicture(::testing::TempDir() + "OlderSoundDev.png"));
}

// Checks the content itself, without a loopback module or button presses: first the assets by
// path, then the clip lists as two scenes hold them.
TEST(OlderSoundDevTest, TheLayersOwnAssets) {
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    using engine::Assets;
    auto mixer = Assets::Get<engine::AudioMixer>("settings/audio/olvend/OlderSoundMixer");
    ASSERT_NE(mixer, nullptr);
    // The older layer needs a mixer of its own; with a shared one, its volume changes would reach
    // the game's sounds too.
    EXPECT_NE(mixer, Assets::Get<engine::AudioMixer>("settings/audio/GameMixer"));
    for (const char* group : {"SE", "BGM"}) EXPECT_NE(mixer->FindGroup(group), nullptr) << group;
    for (const char* parameter : {"MasterVolume", "SEVolume", "BGMVolume"}) {
        float value = 0;
        EXPECT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
    }
    auto sound = Assets::Get<Olvend::SoundManager::SoundSettings>("settings/audio/olvend/SoundSettings");
    auto player = Assets::Get<SoundPlayerSettings>("settings/audio/olvend/SoundPlayerSettings");
    ASSERT_TRUE(sound && player);
    for (float v : {sound->master, sound->se, sound->bgm, player->master, player->se, player->bgm})
        EXPECT_FLOAT_EQ(v, 0.75f);

    auto frog = Assets::Get<VL3::FrogSounds>("settings/audio/olvend/FrogSounds");
    ASSERT_NE(frog, nullptr);
    // The list holds pointers to member functions, so one loop body can call each accessor on the
    // same asset.
    for (auto pick : {&VL3::FrogSounds::Jump, &VL3::FrogSounds::Croak, &VL3::FrogSounds::Spit,
                      &VL3::FrogSounds::CallForHelp, &VL3::FrogSounds::Squish, &VL3::FrogSounds::TongueShoot,
                      &VL3::FrogSounds::TongueRetract, &VL3::FrogSounds::TongueStick}) {
        auto clip = ((*frog).*pick)();
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0);
    }
    auto table = Assets::Get<MVSoundTableObject>("settings/audio/olvend/MVSoundTable");
    ASSERT_NE(table, nullptr);
    for (const auto& value : table->clipTable.values) EXPECT_NE(value.Get<engine::AudioClip>(), nullptr);

    // Both scenes name the fifteen clips in key order, each under its own name.
    for (const char* scene : {"PrototypeTitle", "OlderSoundDev"}) {
        SCOPED_TRACE(scene);
        harness.Load(scene);
        harness.Step();
        // Fetched again after each load, so that the checks look at the manager of the scene just
        // loaded.
        SoundManager* manager = SoundManager::Instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->mixer(), mixer);
        // The three lists run in parallel, so their sizes are asserted before the loop indexes
        // them; a wrong size ends the test instead of reading past an end.
        ASSERT_EQ(manager->audioClips().size(), 15u);
        ASSERT_EQ(manager->audioNames().size(), 15u);
        ASSERT_EQ(manager->audioDatas().size(), 15u);
        for (size_t i = 0; i < 15; ++i) {
            ASSERT_NE(manager->audioClips()[i], nullptr) << i;
            EXPECT_EQ(manager->audioClips()[i]->name(), manager->audioNames()[i]);
            ASSERT_TRUE(manager->audioDatas()[i]) << i;
            // The data entry must hold the very same clip, not merely one of the same name.
            EXPECT_EQ(manager->audioDatas()[i]->clip(), manager->audioClips()[i]);
        }
        // Uses the key's enum value as an index, which works only while the names stand in the
        // enum's order.
        EXPECT_EQ(manager->audioNames()[static_cast<size_t>(Olvend::SoundManager::AudioKey::Wind)], "Wind");
        MVSoundController* controller = MVSoundController::Instance();
        ASSERT_NE(controller, nullptr);
        for (const char* id : {"Farmer", "Maid", "Guard", "Sumo", "Businessman", "Schoolgirl"})
            EXPECT_NE(controller->FindSet(id), nullptr) << id;
    }
}

}  // namespace
}  // namespace morvella::testing
