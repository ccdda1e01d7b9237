#include "audio/olvend/MVSoundController.h"

#include "audio/olvend/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Olvend::SoundManager {
namespace {

engine::Ref<MVSoundController> instance;

}  // namespace

MV_REGISTER_COMPONENT(MVSoundController);

MVSoundController* MVSoundController::Instance() {
    if (!instance) instance.Reset(engine::FindFirstObjectOfType<MVSoundController>());
    return instance.get();
}

void MVSoundController::Reflect(engine::Reflector& r) {
    r("titleBGMClip", titleBGMClip)("mainBGMClip", mainBGMClip)("slowmotionBGMClip", slowmotionBGMClip)(
        "sound", _sound);
}

void MVSoundController::Awake() {
    instance.Reset(this);
}

void MVSoundController::Start() {
    sound();
}

SoundManager* MVSoundController::sound() {
    if (!_sound) _sound.Reset(SoundManager::Instance());
    return _sound.get();
}

void MVSoundController::SetBGMVolume(float time, float volume, std::function<void()> onFinish) {
    if (SoundManager* manager = sound())
        manager->TransitBGM(_bgmSourceIdx, time, volume, std::move(onFinish));
}

void MVSoundController::StopBGM() {
    if (SoundManager* manager = sound()) manager->StopBGM(_bgmSourceIdx);
}

void MVSoundController::PlayBGM(BGM bgm) {
    SoundManager* manager = sound();
    if (!manager) return;
    const std::shared_ptr<engine::AudioClip>& clip = bgm == BGM::Title  ? titleBGMClip
                                                     : bgm == BGM::Main ? mainBGMClip
                                                                        : slowmotionBGMClip;
    int index = manager->PlayBGM(clip, -1, 1, 1, true);
    if (index >= 0) _bgmSourceIdx = index;
}

void MVSoundController::PauseBGM() {
    if (SoundManager* manager = sound()) {
        _pausedBGMSourceIdx = _bgmSourceIdx;
        manager->PauseBGM(_pausedBGMSourceIdx);
    }
}

void MVSoundController::UnPauseBGM() {
    if (SoundManager* manager = sound()) manager->UnPauseBGM(_pausedBGMSourceIdx);
}

void MVSoundController::SetSEPitch(float pitch) {
    _sePitch = pitch;
    if (SoundManager* manager = sound())
        for (engine::AudioSource* source : manager->GetSEAudioSources())
            if (SoundManager::IsSourcePlaying(source)) source->set_pitch(pitch);
}

}  // namespace morvella::Olvend::SoundManager
