/*
 * Runs single operations on the older sound layers and shows their effect as text. An operation
 * name enters through Run, which looks it up in a table of lambdas; each lambda either calls the
 * manager, controller or a player directly, or raises a runtime event. The event operations reach
 * the controller and the demo through the listeners that Start adds, so Start has to come first.
 * Run records the outcome in _last, and Update joins that with a fresh Describe on every frame.
 */
#include "devtools/OlderSoundDev.h"

#include <cstdio>
#include <functional>
#include <map>

#include "audio/olvend/BaseSoundPlayer.h"
#include "audio/olvend/FrogSounds.h"
#include "audio/olvend/MVSoundController.h"
#include "audio/olvend/SoundDemo.h"
#include "audio/olvend/SoundManager.h"
#include "audio/olvend/SoundPlayer.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace morvella {
namespace {

const engine::Logger log{"devtools"};

using Olvend::SoundManager::AudioKey;
using Olvend::SoundManager::MVSoundController;
using Olvend::SoundManager::SoundManager;

int CountPlaying(const std::vector<engine::AudioSource*>& sources) {
    int n = 0;
    for (engine::AudioSource* source : sources) n += SoundManager::IsSourcePlaying(source) ? 1 : 0;
    return n;
}

}  // namespace

MV_REGISTER_COMPONENT(OlderSoundDev);
MV_REGISTER_METHOD(OlderSoundDev, Run);

void OlderSoundDev::Reflect(engine::Reflector& r) {
    r("_status", _status)("_sound", _sound)("_player", _player)("_defaultPlayer", _defaultPlayer)(
        "_demo", _demo)("_character", _character)("_frog", _frog);
}

// Looked up again on each call through the _sound object, so nothing is cached here. The result is
// null when the reference is empty or the object has no such component, and callers have to test
// for it.
SoundManager* OlderSoundDev::manager() const {
    return _sound ? _sound->GetComponent<SoundManager>() : nullptr;
}

MVSoundController* OlderSoundDev::controller() const {
    return _sound ? _sound->GetComponent<MVSoundController>() : nullptr;
}

void OlderSoundDev::Start() {
    // The listeners are bound to the controller found at this moment. If the scene has none, this
    // block adds nothing, and the matching operations raise their events without it.
    if (MVSoundController* c = controller()) {
        MVUtility::AddEventListener(MVRuntimeEvents::OnVisibleObjectUp(), c,
                                    &MVSoundController::OnVisibleObjectUp);
        MVUtility::AddEventListener(MVRuntimeEvents::OnVisibleObjectDown(), c,
                                    &MVSoundController::OnVisibleObjectDown);
        MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), c,
                                    &MVSoundController::OnConnectCharacter);
        MVUtility::AddEventListener(MVRuntimeEvents::OnEnterMouth(), c, &MVSoundController::OnEnterMouth);
        MVUtility::AddEventListener(MVRuntimeEvents::OnHitElite(), c, &MVSoundController::OnHitElite);
    }
    if (SoundDemo* demo = _demo.get()) {
        MVUtility::AddEventListener(MVRuntimeEvents::OnEnterSlowmotion(), demo,
                                    &SoundDemo::OnEnterSlowmotion);
        MVUtility::AddEventListener(MVRuntimeEvents::OnExitSlowmotion(), demo, &SoundDemo::OnExitSlowmotion);
    }
}

void OlderSoundDev::Update() {
    if (engine::Text* status = _status.get()) status->set_text(_last + "\n" + Describe());
}

std::string OlderSoundDev::Describe() const {
    std::string out;
    // One buffer serves every line in turn, so each must be appended to out before the next is
    // formatted. snprintf cuts a line at 159 characters plus the terminator instead of
    // overrunning.
    char line[160];
    if (SoundManager* m = manager()) {
        engine::AudioSource* bgm0 = m->BGMSource(0);
        engine::AudioSource* bgm1 = m->BGMSource(1);
        // Paused is tested before playing, so a paused source reads "paused" whatever isPlaying
        // returns. A missing source reads "none", and its volume is printed as 0.00 below.
        auto state = [](engine::AudioSource* s) {
            return !s ? "none" : s->isPaused() ? "paused" : s->isPlaying() ? "playing" : "idle";
        };
        // The 10 is fixed text, not the size of the list that is counted, so it has to be edited
        // by hand if the number of effect sources changes.
        std::snprintf(line, sizeof line, "Manager: SE %d/10 busy, BGM0 %s %.2f, BGM1 %s %.2f\n",
                      CountPlaying(m->GetSEAudioSources()), state(bgm0), bgm0 ? bgm0->volume() : 0.0f,
                      state(bgm1), bgm1 ? bgm1->volume() : 0.0f);
        out += line;
        if (auto& mixer = m->mixer()) {
            // Preset to 0 so that a parameter GetFloat leaves untouched prints as 0.0 dB and not
            // as an indeterminate value.
            float master = 0, se = 0, bgm = 0;
            mixer->GetFloat(SoundManager::MIXER_MASTER_VOLUME, master);
            mixer->GetFloat(SoundManager::MIXER_SE_VOLUME, se);
            mixer->GetFloat(SoundManager::MIXER_BGM_VOLUME, bgm);
            std::snprintf(line, sizeof line, "Mixer: Master %.1f dB, SE %.1f dB, BGM %.1f dB\n", master, se,
                          bgm);
            out += line;
        }
    }
    if (MVSoundController* c = controller()) {
        std::snprintf(line, sizeof line, "Controller: music on %d, pitch %.2f\n", c->bgmSourceIdx(),
                      c->sePitch());
        out += line;
    }
    if (SoundPlayer* p = _player.get()) {
        int busy = 0;
        for (const auto& s : p->seStates()) busy += s.isPlaying ? 1 : 0;
        // Ends without a line break because the default player's part continues the same line with
        // "; ". The demo's part brings its own leading break.
        std::snprintf(line, sizeof line, "Player: SE %d/10 marked playing", busy);
        out += line;
    }
    if (DefaultSoundPlayer* d = _defaultPlayer.get()) {
        std::snprintf(line, sizeof line, "; default set %zu + %zu", d->seSources().size(),
                      d->bgmSources().size());
        out += line;
    }
    if (SoundDemo* demo = _demo.get()) {
        engine::AudioSource* s = demo->source();
        // Silent covers both a missing source and one that is not playing. While it plays, only
        // the slow-motion clip is recognised; a different clip counts as normal.
        const char* which = !s || !s->isPlaying()              ? "silent"
                            : s->clip() == demo->SlowmotionBGM ? "slow motion"
                                                               : "normal";
        out += std::string("\nDemo: ") + which;
    }
    return out;
}

void OlderSoundDev::PlayOnSoundPlayer(SoundManager* manager) {
    SoundPlayer* player = _player.get();
    const auto& clips = manager->audioClips();
    // The enum's value is used as an index into the clip list, so the list's order must match
    // AudioKey. The bounds test below makes a list that is too short play nothing.
    const auto key = static_cast<size_t>(AudioKey::startGame);
    if (player && key < clips.size()) player->PlaySE(clips[key]);
}

void OlderSoundDev::SetUpDefaultPlayer() {
    DefaultSoundPlayer* player = _defaultPlayer.get();
    // An empty effect set is the sign that set-up has not happened yet. Once SetUpSources has
    // filled it, running the operation again changes nothing.
    if (player && player->seSources().empty()) player->SetUpSources();
}

void OlderSoundDev::Run(const std::string& what) {
    SoundManager* m = manager();
    MVSoundController* c = controller();
    // Both components are required for every operation, even those that use one or neither, such
    // as "frogJump" or "slowOn". On this early return _last keeps its earlier text.
    if (!m || !c) {
        log.Warning("OlderSoundDev: the scene has no older sound manager and controller");
        return;
    }
    PeltoCharacter* character = _character.get();
    auto volumes = [m](float v) {
        m->SetMasterVolume(v);
        m->SetSEVolume(v);
        m->SetBGMVolume(v);
    };
    // Takes a pointer to one of the FrogSounds getters, so one lambda covers all the frog
    // operations. Without the asset nothing plays, though Run still reports the operation as run.
    auto frog = [this, m](std::shared_ptr<engine::AudioClip> (VL3::FrogSounds::*pick)() const) {
        if (const VL3::FrogSounds* sounds = _frog.get()) m->PlaySE((sounds->*pick)());
    };
    using VL3::FrogSounds;
    // The table is rebuilt on each call, and most entries capture this function's locals by
    // reference. That holds because the chosen entry runs before Run returns; an entry must not be
    // stored or deferred. "pitch" is a toggle: 1 becomes 1.5, and any other value goes back to 1.
    const std::map<std::string, std::function<void()>> operations{
        {"se", [&] { m->PlaySE(AudioKey::Pop); }},
        {"seLate", [&] { m->PlaySE(AudioKey::confirm, 1, 1, 0.5f); }},
        {"bgm", [&] { m->PlayBGM(AudioKey::Wind, 0); }},
        {"pause", [&] { m->PauseBGM(0); }},
        {"unpause", [&] { m->UnPauseBGM(0); }},
        {"stop", [&] { m->StopBGM(0); }},
        {"fade", [&] { m->TransitBGM(0, 1, 0); }},
        {"named", [&] { m->Play("yay"); }},
        {"oneShot", [&] { m->PlayOneShot("golfclap"); }},
        {"stopNamed", [&] { m->Stop(AudioKey::yay); }},
        {"unknownName", [&] { m->Play("nothing"); }},
        {"volume1", [&] { volumes(1); }},
        {"volumeHalf", [&] { volumes(0.5f); }},
        {"volume0", [&] { volumes(0); }},
        {"music", [&] { c->PlayBGM(MVSoundController::BGM::Main); }},
        {"pitch", [&] { c->SetSEPitch(c->sePitch() == 1 ? 1.5f : 1); }},
        {"player", [&] { PlayOnSoundPlayer(m); }},
        {"defaultSetUp", [&] { SetUpDefaultPlayer(); }},
        {"visibleUp", [&] { MVRuntimeEvents::OnVisibleObjectUp().Invoke(character); }},
        {"visibleDown", [&] { MVRuntimeEvents::OnVisibleObjectDown().Invoke(character); }},
        {"connect", [&] { MVRuntimeEvents::OnConnectCharacter().Invoke(character); }},
        {"enterMouth", [&] { MVRuntimeEvents::OnEnterMouth().Invoke(character); }},
        {"hitElite", [&] { MVRuntimeEvents::OnHitElite().Invoke(character); }},
        {"slowOn", [] { MVRuntimeEvents::OnEnterSlowmotion().Invoke(); }},
        {"slowOff", [] { MVRuntimeEvents::OnExitSlowmotion().Invoke(); }},
        {"frogJump", [&] { frog(&FrogSounds::Jump); }},
        {"frogCroak", [&] { frog(&FrogSounds::Croak); }},
        {"frogSpit", [&] { frog(&FrogSounds::Spit); }},
        {"frogCallForHelp", [&] { frog(&FrogSounds::CallForHelp); }},
        {"frogSquish", [&] { frog(&FrogSounds::Squish); }},
        {"frogTongueShoot", [&] { frog(&FrogSounds::TongueShoot); }},
        {"frogTongueRetract", [&] { frog(&FrogSounds::TongueRetract); }},
        {"frogTongueStick", [&] { frog(&FrogSounds::TongueStick); }},
    };
    auto it = operations.find(what);
    if (it == operations.end()) {
        log.Warning("OlderSoundDev: no operation '{}'", what);
        return;
    }
    it->second();
    // Set after the operation has returned, so an unknown name, which leaves earlier, does not
    // replace the last result on the status line.
    _last = "Ran " + what;
    log.Info("OlderSoundDev: {}", what);
}

}  // namespace morvella
