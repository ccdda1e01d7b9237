// The two players, the music channels and their fades, the sound models and the click sound.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "AudioRig.h"
#include "audio/BGMPlayer.h"
#include "audio/MVAudioSettings.h"
#include "audio/SEPlayer.h"
#include "chain/MVWorldObject.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Objects.h"
#include "engine/ui/UI.h"

namespace morvella::testing {
namespace {

using engine::AudioSource;

/// The rig with the test game settings installed (tables and audio settings of audio-game/).
class PlayerRig : public AudioRig {
public:
    // The base rig has already built the root with both players, so they are looked up here and
    // not added.
    PlayerRig() {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("audio-game/GameSettings"));
        se = root->GetComponent<SEPlayer>();
        bgm = root->GetComponent<BGMPlayer>();
    }

    /// A component of the caller's own, to run fades on.
    engine::Component* Caller() {
        // On its own object, so that a test can destroy whoever runs a fade without touching the
        // players.
        return engine::SceneObject::Create("Caller")->AddComponent<engine::Component>();
    }

    SEPlayer* se = nullptr;
    BGMPlayer* bgm = nullptr;
};

// A null source or a missing clip gives "none", so that a comparison fails with a readable text
// instead of a null access.
std::string ClipName(const AudioSource* source) {
    return source && source->clip() ? source->clip()->name() : "none";
}

// Follows effects from the key to a pooled source, then along with a moving transform, and back to
// the pool.
TEST(SEPlayer, KeysPlayOnThePoolAndFollowTheirTransform) {
    PlayerRig rig;
    ASSERT_EQ(BaseSEPlayer::instance(), rig.se);
    AudioSource* blip = rig.se->PlayCommonSE("Blip");
    EXPECT_EQ(ClipName(blip), "Blip");
    EXPECT_EQ(rig.se->PlayCommonSE("Music"), nullptr) << "music keys are not effects";
    EXPECT_EQ(rig.se->PlayCommonSE("<null>"), nullptr);

    auto* walker = engine::SceneObject::Create("Walker");
    walker->transform().set_position({4, 0, 0});
    AudioSource* tone = rig.se->PlayCommonSE("Tone", &walker->transform());
    ASSERT_NE(tone, nullptr);
    // In place at once; the source does not wait for the next frame to reach its transform.
    EXPECT_EQ(tone->transform().position().x, 4);
    walker->transform().set_position({-7, 3, 0});
    rig.harness.Step();
    EXPECT_EQ(tone->transform().position().x, -7) << "the source follows its transform";
    EXPECT_EQ(tone->transform().position().y, 3);

    // Blip and Tone. The two refused keys took no source.
    EXPECT_EQ(rig.se->usedSetCount(), 2);
    rig.se->StopAll();
    EXPECT_FALSE(tone->isPlaying());
    EXPECT_EQ(rig.se->usedSetCount(), 0);
}

// After a request that gets through, all characters are shut out for half a second. Refused
// requests do not extend the wait: the one at 0.4 s leaves 0.6 s open.
TEST(SEPlayer, CharacterSoundsShareOneHalfSecondWindow) {
    struct Request {
        double atSeconds;  // game time since the first request
        const char* id;
        bool plays;
        const char* why;
    };
    const Request sequences[][4] = {
        {{0, "Walker", true, "the first"},
         {0, "Walker", false, "same frame"},
         {0.4, "Quiet", false, "0.4 s later, another character too"},
         {0.6, "Walker", true, "0.6 s after the first"}},
        {{0, "Nobody", false, "no set: nothing plays"},
         {0.4, "Walker", false, "the missing clip still closed the window"},
         {0.6, "Walker", true, "open again"},
         {0.6, "Walker", false, "and closed by that play"}},
    };
    for (const auto& sequence : sequences) {
        // A new rig for each sequence, so that the window starts open.
        PlayerRig rig;
        double now = 0;
        for (const Request& r : sequence) {
            SCOPED_TRACE(r.why);
            // Times count from the first request, so only the difference is stepped: 0.4 s, then
            // 0.2 s. Equal times step no frame at all.
            rig.harness.Step(Frames(r.atSeconds - now));
            now = r.atSeconds;
            AudioSource* source = rig.se->PlayCharacterSE(r.id, CharacterSEType::Attach);
            EXPECT_EQ(source != nullptr, r.plays);
        }
    }
}

TEST(SEPlayer, NothingPlaysWithoutThePooledSystem) {
    PlayerRig rig;
    // Removes the pool while the player lives on; key and character requests must then give null.
    engine::DestroyImmediate(rig.system);
    EXPECT_EQ(rig.se->PlayCommonSE("Blip"), nullptr);
    EXPECT_EQ(rig.se->PlayCharacterSE("Walker", CharacterSEType::Attach, engine::Vector3{}), nullptr);
}

// A channel is a name that holds on to one of four music sources. Stopping ends the sound but not
// the hold, so two names can come to share a source.
TEST(BGMPlayer, AChannelBindsOnItsFirstPlayToTheFirstFreeSource) {
    PlayerRig rig;
    // Fills all four sources, one for each name.
    for (const char* channel : {"a", "b", "c", "d"}) rig.bgm->PlayBGM(channel, "Music");
    rig.bgm->PlayBGM("e", "MusicB");
    EXPECT_FALSE(rig.bgm->IsBound("e")) << "all four sources play";
    // A volume for an unbound channel is dropped, not kept for a later play.
    rig.bgm->SetVolume("e", 0.5f);
    EXPECT_FALSE(rig.bgm->IsBound("e")) << "volumes never bind";

    rig.bgm->StopBGM("c");
    rig.bgm->PlayBGM("e", "MusicB");
    ASSERT_TRUE(rig.bgm->IsBound("e"));
    EXPECT_EQ(rig.bgm->SourceOf("e"), rig.bgm->SourceOf("c")) << "a stopped source counts as free";
    EXPECT_EQ(ClipName(rig.bgm->SourceOf("c")), "MusicB") << "from now on both names drive one source";

    // An unknown key does not leave the old music running: the clip is removed and the source
    // stops, while the channel stays bound.
    rig.bgm->PlayBGM("a", "Nothing");
    EXPECT_EQ(ClipName(rig.bgm->SourceOf("a")), "none");
    EXPECT_FALSE(rig.bgm->SourceOf("a")->isPlaying()) << "a key without music clears the channel";

    for (float v : {2.0f, -1.0f}) {
        rig.bgm->SetVolume("b", v);
        // 2 becomes 1 and -1 becomes 0.
        EXPECT_EQ(rig.bgm->SourceOf("b")->volume(), v > 1 ? 1 : 0) << "clamped";
    }
    rig.bgm->StopAll();
    for (const char* channel : {"a", "b", "c", "d"}) EXPECT_FALSE(rig.bgm->SourceOf(channel)->isPlaying());
}

// Two names on one source also share its volume, whichever name sets it.
TEST(BGMPlayer, AStageChannelTakesTheFadedOutMainSource) {
    PlayerRig rig;
    rig.bgm->PlayBGM("Main", "Music");
    rig.bgm->SetVolume("Main", 1);
    engine::Component* caller = rig.Caller();
    // The form with a time returns a routine that does nothing until a component starts it. Its
    // arguments are channel, target, seconds and whether to stop at the end.
    caller->StartRoutine(rig.bgm->SetVolume("Main", 0, 0.5f, true));
    // 0.1 s more than the fade, since the stop comes a frame after the target is reached.
    rig.harness.Step(Frames(0.6));
    EXPECT_FALSE(rig.bgm->SourceOf("Main")->isPlaying());

    rig.bgm->PlayBGM("0", "MusicB");
    EXPECT_EQ(rig.bgm->SourceOf("0"), rig.bgm->SourceOf("Main"));
    EXPECT_EQ(rig.bgm->SourceOf("0")->volume(), 0) << "playing keeps the channel's volume";
    // The source was left at 0 by the fade, so the new music would stay silent without this.
    rig.bgm->SetVolume("0", 1);
    rig.bgm->StopAll();
    rig.bgm->PlayBGM("Main", "Music");
    EXPECT_EQ(rig.bgm->SourceOf("Main")->volume(), 1) << "the slow-motion music plays at the stage's volume";
    EXPECT_TRUE(rig.bgm->SourceOf("Main")->isPlaying());
}

// A frame is 1/64 s, so a 0.5 s fade takes 32 steps of 1/32 each.
TEST(BGMPlayer, AFadeLandsOnItsTargetAndStopsAFrameLater) {
    PlayerRig rig;
    rig.bgm->PlayBGM("Main", "Music");
    rig.bgm->SetVolume("Main", 1);
    AudioSource* source = rig.bgm->SourceOf("Main");
    engine::Component* caller = rig.Caller();
    // The first step runs at once with the last frame time (1/64 s); then one a frame.
    engine::RoutineHandle fade = caller->StartRoutine(rig.bgm->SetVolume("Main", 0, 0.5f, true));
    EXPECT_FLOAT_EQ(source->volume(), 1 - 1.0f / 32);
    rig.harness.Step(Frames(0.25));
    // 0.25 s are 16 frames; with the step made at the start that is 17.
    EXPECT_FLOAT_EQ(source->volume(), 1 - 17.0f / 32);

    // Nearly stopped but not 0. The 128 frames of 2 s then move the volume by about 4e-8, well
    // inside the tolerance.
    engine::Time::set_timeScale(1e-8f);
    rig.harness.Step(Frames(2));
    EXPECT_NEAR(source->volume(), 1 - 17.0f / 32, 1e-5) << "a pause holds the fade";
    engine::Time::set_timeScale(1);

    rig.harness.Step(15);  // the 32nd step: the summed frame time reaches 0.5 s
    EXPECT_EQ(source->volume(), 0);
    EXPECT_TRUE(source->isPlaying());
    // Reaching the target and stopping are separate frames, so the last volume is applied before
    // the source stops.
    rig.harness.Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(fade.IsRunning());

    // Long frames overshoot the fade's time; the last step still lands on the target.
    rig.bgm->PlayBGM("Main", "Music");
    rig.bgm->SetVolume("Main", 1);
    caller->StartRoutine(rig.bgm->SetVolume("Main", 0.5f, 0.5f, false));
    // The times add up to 1/64 + 0.3 + 0.3 = 0.62 s. Unlimited, the volume would run on to about
    // 0.38 instead of ending at 0.5.
    rig.harness.Step(2, 0.3);
    EXPECT_EQ(source->volume(), 0.5f);
}

// Covers fades with nothing to wait for, which end inside StartRoutine, and one cut off by its
// caller.
TEST(BGMPlayer, FadesThatEndAtOnce) {
    PlayerRig rig;
    engine::Component* caller = rig.Caller();
    EXPECT_FALSE(caller->StartRoutine(rig.bgm->SetVolume("Never", 0, 1, true)).IsRunning()) << "unbound";
    EXPECT_FALSE(rig.bgm->IsBound("Never"));

    rig.bgm->PlayBGM("Main", "Music");
    rig.bgm->SetVolume("Main", 0.7f);
    // Even the target is ignored here: the volume is neither faded nor set to 0.2.
    EXPECT_FALSE(caller->StartRoutine(rig.bgm->SetVolume("Main", 0.2f, 0, false)).IsRunning());
    EXPECT_FLOAT_EQ(rig.bgm->SourceOf("Main")->volume(), 0.7f) << "no time: the volume stays";
    EXPECT_TRUE(rig.bgm->SourceOf("Main")->isPlaying());
    // A negative time counts as none, as 0 does.
    caller->StartRoutine(rig.bgm->SetVolume("Main", 0.2f, -1, true));
    EXPECT_FALSE(rig.bgm->SourceOf("Main")->isPlaying()) << "but the stop is still made";

    rig.bgm->PlayBGM("Main", "Music");
    caller->StartRoutine(rig.bgm->SetVolume("Main", 0, 1, true));
    engine::Destroy(caller->sceneObject());
    // 1.5 s outlasts the 1 s fade, so the stop would have come by now if the routine had lived on.
    rig.harness.Step(Frames(1.5));
    EXPECT_TRUE(rig.bgm->SourceOf("Main")->isPlaying()) << "the fade ends with its caller";
}

// The pitch is read off a curve by the number of joined characters. It reaches 2 at 20 and stays
// there, as the case of 40 shows.
TEST(CommonSEModel, TheJoinSoundPlaysFromTheSecondCharacterAtTheCurvesPitch) {
    PlayerRig rig;
    auto audio = engine::Assets::Get<MVAudioSettings>("audio-game/AudioSettings");
    struct Case {
        int count;
        float pitch;  // 0: no sound
    };
    const Case cases[] = {
        {1, 0}, {2, audio->connectionSEPitchCurve().Evaluate(2)}, {10, 1.5f}, {20, 2}, {40, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Set before the event, because the sound is chosen from the count at that moment.
        MVRuntimeData::set_ConnectionCount(c.count);
        // The join sound goes by the count alone, so no character is needed.
        MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
        AudioSource* played = rig.system->IsPlayingSFX(Clip("MusicB"));  // "Join"
        if (c.pitch == 0) {
            EXPECT_EQ(played, nullptr) << "the first character joins silently";
            continue;
        }
        ASSERT_NE(played, nullptr);
        EXPECT_NEAR(played->pitch(), c.pitch, 1e-4);
        // The expected pitch for 2 comes from the asset itself; this makes sure that the curve
        // really raises it.
        EXPECT_GT(c.pitch, 1);
        // Lets the clip end and its source return to the pool, so the next case cannot find this
        // sound again.
        rig.harness.Step(Frames(1.3));
        // Pooled sources are reused; a raised pitch left behind would carry over to the next
        // effect.
        EXPECT_EQ(played->pitch(), 1) << "pitch 1 again once taken back";
    }
    // Static data: a count left at 40 would make joins in later tests play this sound too.
    MVRuntimeData::set_ConnectionCount(0);

    MVRuntimeEvents::OnGetItem().Invoke(nullptr);
    EXPECT_NE(rig.system->IsPlayingSFX(Clip("Bloop")), nullptr) << "the item sound";
}

// Each moment has its own switch and all share a master switch; a sound needs both. Five moments
// under three settings give 15 runs.
TEST(CharacterSEModel, EachOfTheFiveMomentsSpeaksBehindItsGate) {
    using Set = void (*)(bool);
    struct Moment {
        const char* name;
        Set gate;
        // Null where no particular clip is checked; the use of a source is still counted.
        const char* clip;  // Walker's clip of that kind
        void (*raise)(PeltoCharacter*);
    };
    const Moment moments[] = {
        {"below the centre", &MVRuntimeData::set_CanPlaySEAtFallingDown, "Bloop",
         [](PeltoCharacter* c) { MVRuntimeEvents::OnVisibleObjectDown().Invoke(c); }},
        {"above the centre", &MVRuntimeData::set_CanPlaySEAtFallingUp, nullptr,
         [](PeltoCharacter* c) { MVRuntimeEvents::OnVisibleObjectUp().Invoke(c); }},
        {"joining", &MVRuntimeData::set_CanPlaySEAttach, "Blip",
         [](PeltoCharacter* c) { MVRuntimeEvents::OnConnectCharacter().Invoke(c); }},
        {"into the mouth", &MVRuntimeData::set_CanPlaySEAtInMouth, "Tone",
         [](PeltoCharacter* c) { MVRuntimeEvents::OnEnterMouth().Invoke(c); }},
        {"hitting the face", &MVRuntimeData::set_CanPlaySEAtMissMouth, nullptr,
         [](PeltoCharacter* c) { MVRuntimeEvents::OnHitElite().Invoke(c); }},
    };
    struct Gates {
        const char* name;
        bool master;
        bool gate;
    };
    const Gates gates[] = {
        {"open", true, true}, {"character sounds off", false, true}, {"this moment off", true, false}};
    for (const Moment& m : moments) {
        for (const Gates& g : gates) {
            SCOPED_TRACE(std::string(m.name) + ", " + g.name);
            PlayerRig rig;
            // The objectID picks Walker's sound set, and the x of 3 is what the position check
            // below looks for.
            auto description = nlohmann::json::parse(
                R"({"name": "Walker", "position": [3, -2, 0], "components": [{"type": "Rigidbody"}, {"type": "PeltoCharacter", "objectID": "Walker"}]})");
            engine::SceneObject* walker =
                engine::Instantiate(std::make_shared<engine::Template>(description));
            auto* character = walker->GetComponent<PeltoCharacter>();
            ASSERT_NE(character, nullptr);
            MVRuntimeData::set_CanPlayCharacterSE(g.master);
            m.gate(g.gate);
            // Taken after the character is made, so only the event itself can change the
            // difference.
            const int before = rig.system->usedCount();
            m.raise(character);
            const bool plays = g.master && g.gate;
            // Exactly one more. When joining, a connection count of 2 or more would add the join
            // sound as a second source.
            EXPECT_EQ(rig.system->usedCount(), before + (plays ? 1 : 0));
            // A gated event must not use up the shared half second, or it would mute the next
            // character allowed to speak.
            EXPECT_EQ(rig.se->measuredCharaSEInterval() > 0, plays) << "a gated event leaves the window open";
            if (plays && m.clip) {
                AudioSource* played = rig.system->IsPlayingSFX(Clip(m.clip));
                ASSERT_NE(played, nullptr);
                EXPECT_EQ(played->transform().position().x, 3) << "played at the character";
            }
            // The switches are static and outlive the rig, so they are reset before the next
            // combination.
            MVRuntimeData::Initialize();
        }
    }
}

TEST(PlayOnClick, AClickPlaysItsKey) {
    PlayerRig rig;
    // The "." points the component at the Button on its own object; the key Clicked leads to the
    // Blip clip.
    auto description = nlohmann::json::parse(R"({"name": "Button", "components": [
        {"type": "Button"}, {"type": "PlayOnClick", "_button": ".", "_soundKey": "Clicked"}]})");
    engine::SceneObject* button = engine::Instantiate(std::make_shared<engine::Template>(description));
    // Gives the new components a frame to get ready before the press.
    rig.harness.Step();
    button->GetComponent<engine::Button>()->Press();
    EXPECT_NE(rig.system->IsPlayingSFX(Clip("Blip")), nullptr);
}

}  // namespace
}  // namespace morvella::testing
