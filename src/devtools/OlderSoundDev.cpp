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

SoundManager* OlderSoundDev::manager() const {
    return _sound ? _sound->GetComponent<SoundManager>() : nullptr;
}

MVSoundController* OlderSoundDev::controller() const {
    return _sound ? _sound->GetComponent<MVSoundController>() : nullptr;
}

void OlderSoundDev::Start() {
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
    char line[160];
    if (SoundManager* m = manager()) {
        engine::AudioSource* bgm0 = m->BGMSource(0);
        engine::AudioSource* bgm1 = m->BGMSource(1);
        auto state = [](engine::AudioSource* s) {
            return !s ? "none" : s->isPaused() ? "paused" : s->isPlaying() ? "playing" : "idle";
        };
        std::snprintf(line, sizeof line, "Manager: SE %d/10 busy, BGM0 %s %.2f, BGM1 %s %.2f\n",
                      CountPlaying(m->GetSEAudioSources()), state(bgm0), bgm0 ? bgm0->volume() : 0.0f,
                      state(bgm1), bgm1 ? bgm1->volume() : 0.0f);
        out += line;
        if (auto& mixer = m->mixer()) {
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
        const char* which = !s || !s->isPlaying()              ? "silent"
                            : s->clip() == demo->SlowmotionBGM ? "slow motion"
                                                               : "normal";
        out += std::string("\nDemo: ") + which;
    }
    return out;
}

void OlderSoundDev::Run(const std::string& what) {
    SoundManager* m = manager();
    MVSoundController* c = controller();
    PeltoCharacter* character = _character.get();
    const VL3::FrogSounds* frog = _frog.get();
    auto volumes = [m](float v) {
        if (!m) return;
        m->SetMasterVolume(v);
        m->SetSEVolume(v);
        m->SetBGMVolume(v);
    };
    auto frogClip = [frog](std::shared_ptr<engine::AudioClip> (VL3::FrogSounds::*pick)() const) {
        return frog ? (frog->*pick)() : nullptr;
    };
    const std::map<std::string, std::function<void()>> operations{
        {"se",
         [m] {
             if (m) m->PlaySE(AudioKey::Pop);
         }},
        {"seLate",
         [m] {
             if (m) m->PlaySE(AudioKey::confirm, 1, 1, 0.5f);
         }},
        {"bgm",
         [m] {
             if (m) m->PlayBGM(AudioKey::Wind, 0);
         }},
        {"pause",
         [m] {
             if (m) m->PauseBGM(0);
         }},
        {"unpause",
         [m] {
             if (m) m->UnPauseBGM(0);
         }},
        {"stop",
         [m] {
             if (m) m->StopBGM(0);
         }},
        {"fade",
         [m] {
             if (m) m->TransitBGM(0, 1, 0);
         }},
        {"named",
         [m] {
             if (m) m->Play("yay");
         }},
        {"oneShot",
         [m] {
             if (m) m->PlayOneShot("golfclap");
         }},
        {"stopNamed",
         [m] {
             if (m) m->Stop(AudioKey::yay);
         }},
        {"unknownName",
         [m] {
             if (m) m->Play("nothing");
         }},
        {"volume1", [volumes] { volumes(1); }},
        {"volumeHalf", [volumes] { volumes(0.5f); }},
        {"volume0", [volumes] { volumes(0); }},
        {"music",
         [c] {
             if (c) c->PlayBGM(MVSoundController::BGM::Main);
         }},
        {"pitch",
         [c] {
             if (c) c->SetSEPitch(c->sePitch() == 1 ? 1.5f : 1);
         }},
        {"player",
         [this, m] {
             if (SoundPlayer* p = _player.get(); p && m && !m->audioClips().empty())
                 p->PlaySE(m->audioClips()[static_cast<size_t>(AudioKey::startGame)]);
         }},
        {"defaultSetUp",
         [this] {
             if (DefaultSoundPlayer* d = _defaultPlayer.get(); d && d->seSources().empty()) d->SetUpSources();
         }},
        {"visibleUp", [character] { MVRuntimeEvents::OnVisibleObjectUp().Invoke(character); }},
        {"visibleDown", [character] { MVRuntimeEvents::OnVisibleObjectDown().Invoke(character); }},
        {"connect", [character] { MVRuntimeEvents::OnConnectCharacter().Invoke(character); }},
        {"enterMouth", [character] { MVRuntimeEvents::OnEnterMouth().Invoke(character); }},
        {"hitElite", [character] { MVRuntimeEvents::OnHitElite().Invoke(character); }},
        {"slowOn", [] { MVRuntimeEvents::OnEnterSlowmotion().Invoke(); }},
        {"slowOff", [] { MVRuntimeEvents::OnExitSlowmotion().Invoke(); }},
        {"frogJump",
         [m, frogClip] {
             if (m) m->PlaySE(frogClip(&VL3::FrogSounds::Jump));
         }},
        {"frogCroak",
         [m, frogClip] {
             if (m) m->PlaySE(frogClip(&VL3::FrogSounds::Croak));
         }},
        {"frogSpit",
         [m, frogClip] {
             if (m) m->PlaySE(frogClip(&VL3::FrogSounds::Spit));
         }},
        {"frogCallForHelp",
         [m, frogClip] {
             if (m) m->PlaySE(frogClip(&VL3::FrogSounds::CallForHelp));
         }},
        {"frogSquish",
         [m, frogClip] {
             if (m) m->PlaySE(frogClip(&VL3::FrogSounds::Squish));
         }},
        {"frogTongueShoot",
         [m, frogClip] {
             if (m) m->PlaySE(frogClip(&VL3::FrogSounds::TongueShoot));
         }},
        {"frogTongueRetract",
         [m, frogClip] {
             if (m) m->PlaySE(frogClip(&VL3::FrogSounds::TongueRetract));
         }},
        {"frogTongueStick",
         [m, frogClip] {
             if (m) m->PlaySE(frogClip(&VL3::FrogSounds::TongueStick));
         }},
    };
    auto it = operations.find(what);
    if (it == operations.end()) {
        log.Warning("OlderSoundDev: no operation '{}'", what);
        return;
    }
    it->second();
    _last = "Ran " + what;
    log.Info("OlderSoundDev: {}", what);
}

}  // namespace morvella
