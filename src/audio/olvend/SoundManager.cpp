/*
 * Keeps two pools of audio sources, one for effects and one for music, and plays clips on sources
 * that are neither playing nor paused. Waking finds the mixer groups and then fills the pools,
 * Start applies the stored volumes, and Update moves the fades on. Music callers get back a pool
 * index to pause, stop or fade by, while effects return nothing. A second path plays sources
 * listed in the scene by key, or by a name whose place in the name list is the key.
 */
#include "audio/olvend/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "audio/olvend/SoundSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Olvend::SoundManager {
namespace {

const engine::Logger log{"sound"};

}  // namespace

MV_REGISTER_COMPONENT(SoundManager);

void SoundManager::Reflect(engine::Reflector& r) {
    r("mixer", _mixer)("soundSettings", _soundSettings)("audioNames", _audioNames)("audioDatas", _audioDatas)(
        "audioClips", _audioClips)("seSources", _seSources)("bgmSources", _bgmSources);
}

float SoundManager::ToDecibel(float volume) {
    // Written as a negated test so that NaN lands here too, as no comparison with NaN is true.
    if (!(volume > 0)) return MIN_DECIBEL;
    // Half volume gives about -6 dB and 0.1 gives -20; a volume of 2 would give about +6 and is
    // cut to 0.
    return std::clamp(20.0f * std::log10(volume), MIN_DECIBEL, MAX_DECIBEL);
}

void SoundManager::AwakeSingleton() {
    // The groups must be found before the pools are filled, since new sources are routed as they
    // are made. Without a mixer both groups stay null.
    if (_mixer) {
        _seGroup = _mixer->FindGroup(SE_GROUP);
        _bgmGroup = _mixer->FindGroup(BGM_GROUP);
    }
    EnsureSources(_seSources, SE_SOURCES, _seGroup);
    EnsureSources(_bgmSources, BGM_SOURCES, _bgmGroup);
    // Also covers sources that came with the scene. PlayBGM sets the loop flag again on each call.
    for (auto& ref : _bgmSources)
        if (engine::AudioSource* source = ref.get()) source->set_loop(true);
    _transition = BGMTransitionController();
}

void SoundManager::EnsureSources(std::vector<engine::Ref<engine::AudioSource>>& list, int count,
                                 const std::shared_ptr<engine::AudioMixerGroup>& group) {
    // A pool is kept only when it has exactly the wanted count and no dead entry. With 9 live
    // sources out of 10, those 9 are destroyed and 10 new ones made. A kept pool is left as it is,
    // including its mixer routing.
    bool intact = static_cast<int>(list.size()) == count &&
                  std::all_of(list.begin(), list.end(), [](const auto& ref) { return ref.get() != nullptr; });
    if (intact) return;
    // Removes the survivors from the object before the list is cleared; otherwise they would stay
    // on it with no entry here pointing to them.
    for (auto& ref : list)
        if (engine::AudioSource* source = ref.get()) engine::DestroyImmediate(source);
    list.clear();
    for (int i = 0; i < count; ++i) {
        auto* source = sceneObject()->AddComponent<engine::AudioSource>();
        source->set_playOnAwake(false);
        source->set_outputAudioMixerGroup(group);
        list.emplace_back(source);
    }
}

void SoundManager::Start() {
    // Without settings the mixer keeps the levels it already has.
    if (!_soundSettings) return;
    SetMasterVolume(_soundSettings->master);
    SetSEVolume(_soundSettings->se);
    SetBGMVolume(_soundSettings->bgm);
}

void SoundManager::Update() {
    _transition.Update(engine::Time::deltaTime());
}

void SoundManager::WriteVolume(std::string_view parameter, float volume) {
    // Settings hold the plain volume and only the mixer gets decibels, so the getters return what
    // was set, not the clamped level.
    if (_mixer) _mixer->SetFloat(parameter, ToDecibel(volume));
}

float SoundManager::MasterVolume() const {
    // Zero also stands for missing settings, even if a volume has been written to the mixer.
    return _soundSettings ? _soundSettings->master : 0;
}
void SoundManager::SetMasterVolume(float volume) {
    if (_soundSettings) _soundSettings->master = volume;
    WriteVolume(MIXER_MASTER_VOLUME, volume);
}
float SoundManager::SEVolume() const {
    return _soundSettings ? _soundSettings->se : 0;
}
void SoundManager::SetSEVolume(float volume) {
    if (_soundSettings) _soundSettings->se = volume;
    WriteVolume(MIXER_SE_VOLUME, volume);
}
float SoundManager::BGMVolume() const {
    return _soundSettings ? _soundSettings->bgm : 0;
}
void SoundManager::SetBGMVolume(float volume) {
    if (_soundSettings) _soundSettings->bgm = volume;
    WriteVolume(MIXER_BGM_VOLUME, volume);
}

engine::AudioSource* SoundManager::BGMSource(int index) const {
    if (index < 0 || index >= static_cast<int>(_bgmSources.size())) return nullptr;
    return _bgmSources[static_cast<size_t>(index)].get();
}

std::vector<engine::AudioSource*> SoundManager::GetSEAudioSources() const {
    std::vector<engine::AudioSource*> out;
    // Dead sources stay in the result as null, which keeps positions equal to pool indices;
    // callers must check each entry, as IsSourcePlaying does.
    for (const auto& ref : _seSources) out.push_back(ref.get());
    return out;
}

std::vector<engine::AudioSource*> SoundManager::GetBGMAudioSources() const {
    std::vector<engine::AudioSource*> out;
    for (const auto& ref : _bgmSources) out.push_back(ref.get());
    return out;
}

bool SoundManager::IsSourcePlaying(const engine::AudioSource* source) {
    // Paused counts as busy, so a paused track keeps its source and can be resumed later.
    return source && (source->isPlaying() || source->isPaused());
}

void SoundManager::TransitBGM(int index, float time, float volume, std::function<void()> onFinish) {
    // With no source at the index, onFinish is dropped without being called.
    if (engine::AudioSource* source = BGMSource(index))
        _transition.Add(source, time, volume, std::move(onFinish));
}

int SoundManager::PlayBGM(const std::shared_ptr<engine::AudioClip>& clip, int index, float volume,
                          float pitch, bool loop) {
    if (!clip) return -1;
    // A valid index is taken even if its source is busy, and its clip is replaced. Otherwise the
    // first idle source is used: with 0 paused and 1 idle the result is 1, and with both busy it
    // is -1 and nothing changes.
    if (index < 0 || index >= BGM_SOURCES) {
        index = -1;
        for (int i = 0; i < static_cast<int>(_bgmSources.size()); ++i) {
            engine::AudioSource* source = _bgmSources[static_cast<size_t>(i)].get();
            if (source && !IsSourcePlaying(source)) {
                index = i;
                break;
            }
        }
        if (index < 0) return -1;
    }
    engine::AudioSource* source = BGMSource(index);
    if (!source) return -1;
    // Set on every play because a source keeps the volume and pitch of its last use, such as the
    // low level a fade left.
    source->set_volume(volume);
    source->set_pitch(pitch);
    source->set_loop(loop);
    source->set_clip(clip);
    source->Play();
    _pauseState.erase(source);
    return index;
}

int SoundManager::PlayBGM(AudioKey key, int index, float volume, float pitch, bool loop) {
    auto clip = ClipOf(key);
    return clip ? PlayBGM(clip, index, volume, pitch, loop) : -1;
}

void SoundManager::PlaySE(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch,
                          float delay) {
    if (!clip) return;
    // When all effect sources are busy the loop ends and the new sound is dropped; none that is
    // playing gets cut off.
    for (const auto& ref : _seSources) {
        engine::AudioSource* source = ref.get();
        if (!source || IsSourcePlaying(source)) continue;
        source->set_volume(volume);
        source->set_pitch(pitch);
        source->set_clip(clip);
        // The delay is passed as a number of samples: 0.5 seconds of a 44100 Hz clip is 22050.
        // Negative delays count as 0.
        source->PlayDelayed(
            static_cast<std::int64_t>(std::max(0.0f, delay) * static_cast<float>(clip->frequency())));
        return;
    }
}

void SoundManager::PlaySE(AudioKey key, float volume, float pitch, float delay) {
    if (auto clip = ClipOf(key)) PlaySE(clip, volume, pitch, delay);
}

void SoundManager::PauseBGM(int index) {
    log.Info("Pause : {}", index);
    if (engine::AudioSource* source = BGMSource(index)) {
        source->Pause();
        _pauseState.insert(source);
    }
}

void SoundManager::UnPauseBGM(int index) {
    log.Info("UnPause : {}", index);
    if (engine::AudioSource* source = BGMSource(index)) {
        source->UnPause();
        _pauseState.erase(source);
    }
}

void SoundManager::StopBGM(int index) {
    log.Info("Stop : {}", index);
    if (engine::AudioSource* source = BGMSource(index)) {
        source->Stop();
        _pauseState.erase(source);
    }
}

std::shared_ptr<engine::AudioClip> SoundManager::ClipOf(AudioKey key) const {
    auto i = static_cast<size_t>(key);
    // A negative key would turn into a huge size_t, so the sign is tested on the int value.
    if (static_cast<int>(key) < 0 || i >= _audioClips.size() || !_audioClips[i]) {
        log.Warning("AudioKey {}: no clip in audioClips; ignored", static_cast<int>(key));
        return nullptr;
    }
    return _audioClips[i];
}

// Looks in audioDatas, not in the clip list ClipOf uses, so a key can have a clip to play and
// still have no source here, or the reverse.
engine::AudioSource* SoundManager::DataOf(AudioKey key) const {
    auto i = static_cast<size_t>(key);
    engine::AudioSource* source =
        (static_cast<int>(key) >= 0 && i < _audioDatas.size()) ? _audioDatas[i].get() : nullptr;
    if (!source) log.Warning("AudioKey {}: no source in audioDatas; ignored", static_cast<int>(key));
    return source;
}

bool SoundManager::KeyOf(std::string_view name, AudioKey& key) const {
    // The first match wins when a name is listed twice. With the names "A" and "B", "B" becomes
    // key 1.
    auto it = std::find(_audioNames.begin(), _audioNames.end(), name);
    if (it == _audioNames.end()) {
        log.Error("{}のAudioKeyへの変換に失敗しました。", name);
        return false;
    }
    key = static_cast<AudioKey>(it - _audioNames.begin());
    return true;
}

void SoundManager::Play(AudioKey key) {
    if (engine::AudioSource* source = DataOf(key)) source->Play();
}

void SoundManager::Play(std::string_view name) {
    // The key has no value until KeyOf succeeds, so it is read only in the true branch.
    if (AudioKey key; KeyOf(name, key)) Play(key);
}

void SoundManager::PlayOneShot(AudioKey key) {
    if (engine::AudioSource* source = DataOf(key)) source->PlayOneShot(source->clip());
}

void SoundManager::PlayOneShot(std::string_view name) {
    if (AudioKey key; KeyOf(name, key)) PlayOneShot(key);
}

void SoundManager::Stop(AudioKey key) {
    if (engine::AudioSource* source = DataOf(key)) source->Stop();
}

}  // namespace morvella::Olvend::SoundManager
