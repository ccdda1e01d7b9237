/*
 * Turns music requests and character events into calls on the sound manager, which sound() looks
 * up on demand; without a manager nothing is played. Music works through a remembered source
 * index: PlayBGM sets it, and fade, stop and pause act on it. The character handlers differ only
 * in the clip they pick and the delay, and share PlayCharacterSE, which finds the clip set by
 * object id.
 */
#include "audio/olvend/MVSoundController.h"

#include "audio/MVCharacterSEObject.h"
#include "audio/olvend/MVSoundTableObject.h"
#include "audio/olvend/SoundManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Olvend::SoundManager {
namespace {

engine::Ref<MVSoundController> instance;

}  // namespace

MV_REGISTER_COMPONENT(MVSoundController);

MVSoundController* MVSoundController::Instance() {
    // Awake normally fills this; the search serves calls made before a controller woke or after
    // the last one was destroyed.
    if (!instance) instance.Reset(engine::FindFirstObjectOfType<MVSoundController>());
    return instance.get();
}

void MVSoundController::Reflect(engine::Reflector& r) {
    r("bgmTable", bgmTable)("characterSETable", characterSETable)("lockSePerCharacter", lockSePerCharacter);
    r("attachDelayMin", attachDelayMin)("attachDelayMax", attachDelayMax);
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
    // An empty result is not final: each later call asks again, so a manager that wakes after this
    // controller is still found.
    if (!_sound) _sound.Reset(SoundManager::Instance());
    return _sound.get();
}

void MVSoundController::SetBGMVolume(float time, float volume, std::function<void()> onFinish) {
    // Without a manager, or without a source at the index, no fade starts and onFinish is not
    // called.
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
    // Index -1 asks for the first idle source, so music already playing is not cut off. If both
    // are busy the result is -1 and the old index stays, still naming the source last played on.
    int index = manager->PlayBGM(clip, -1, 1, 1, true);
    if (index >= 0) _bgmSourceIdx = index;
}

void MVSoundController::PauseBGM() {
    if (SoundManager* manager = sound()) {
        // Kept apart from _bgmSourceIdx because PlayBGM may move that while the music is paused:
        // pause on 0, play on 1, and UnPauseBGM still resumes 0.
        _pausedBGMSourceIdx = _bgmSourceIdx;
        manager->PauseBGM(_pausedBGMSourceIdx);
    }
}

void MVSoundController::UnPauseBGM() {
    if (SoundManager* manager = sound()) manager->UnPauseBGM(_pausedBGMSourceIdx);
}

void MVSoundController::SetSEPitch(float pitch) {
    _sePitch = pitch;
    // Idle sources are left alone; they get the stored pitch when PlayCharacterSE next uses them.
    if (SoundManager* manager = sound())
        for (engine::AudioSource* source : manager->GetSEAudioSources())
            if (SoundManager::IsSourcePlaying(source)) source->set_pitch(pitch);
}

std::shared_ptr<MVCharacterSEObject> MVSoundController::FindSet(const std::string& id) const {
    return characterSETable.Get<MVCharacterSEObject>(id);
}

void MVSoundController::PlayCharacterSE(MVWorldObject* object, Pick pick, float delay) {
    SoundManager* manager = sound();
    if (!object || !manager) return;
    std::shared_ptr<MVCharacterSEObject> set = FindSet(object->ObjectID());
    if (!set) return;
    // The lock belongs to the clip set, not the object, so two characters with the same id silence
    // each other.
    if (lockSePerCharacter)
        for (engine::AudioSource* source : manager->GetSEAudioSources())
            if (SoundManager::IsSourcePlaying(source) && set->Contains(source->clip())) return;
    manager->PlaySE(((*set).*pick)(), MVRuntimeData::CharacterSEVolume(), _sePitch, delay);
}

void MVSoundController::OnVisibleObjectUp(MVWorldObject* object) {
    PlayCharacterSE(object, &MVCharacterSEObject::GetClipOfFallingUp, 0);
}

void MVSoundController::OnVisibleObjectDown(MVWorldObject* object) {
    PlayCharacterSE(object, &MVCharacterSEObject::GetClipOfFallingDown, 0);
}

void MVSoundController::OnConnectCharacter(PeltoCharacter* character) {
    PlayCharacterSE(character, &MVCharacterSEObject::GetClipOfAttach,
                    engine::Random::Range(attachDelayMin, attachDelayMax));
}

void MVSoundController::OnEnterMouth(PeltoCharacter* character) {
    PlayCharacterSE(character, &MVCharacterSEObject::GetClipOfInMouth, 0);
}

void MVSoundController::OnHitElite(PeltoCharacter* character) {
    PlayCharacterSE(character, &MVCharacterSEObject::GetClipOfMissMouth, 0);
}

}  // namespace morvella::Olvend::SoundManager
