/*
 * Holds a source's settings and copies them into the voices that do the playing. The clip plays on
 * one main voice, made when first needed, while each one-shot gets a voice of its own. Setters for
 * audible settings clamp, store and call Sync, which reconfigures every voice and applies it at
 * once; a new clip waits for the next Play. Configure only fills in a voice's fields, so Apply or
 * a play call must follow for OpenAL to hear of them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/Voice.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(AudioSource);

AudioSource::AudioSource() = default;

// Defined here because destroying a unique_ptr<Voice> needs the complete type, which the header
// only declares.
AudioSource::~AudioSource() = default;

void AudioSource::Reflect(Reflector& r) {
    r("_clip", _clip)("_volume", _volume)("_pitch", _pitch)("_loop", _loop)("_mute", _mute)(
        "_playOnAwake", _playOnAwake)("_spatialBlend", _spatialBlend)("_minDistance", _minDistance)(
        "_maxDistance", _maxDistance)("_output", _output);
    // Values read in bypass the setters, so the same limits are enforced here. The minimum
    // distance is settled before the maximum, which depends on it: 5 and 2 become 5 and 5.
    if (r.reading()) {
        _volume = std::clamp(_volume, 0.0f, 1.0f);
        _pitch = std::clamp(_pitch, 0.0f, 3.0f);
        _spatialBlend = std::clamp(_spatialBlend, 0.0f, 1.0f);
        _minDistance = std::max(0.01f, _minDistance);
        _maxDistance = std::max(_minDistance, _maxDistance);
    }
}

void AudioSource::set_volume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    Sync();
}

void AudioSource::set_pitch(float pitch) {
    _pitch = std::clamp(pitch, 0.0f, 3.0f);
    Sync();
}

void AudioSource::set_loop(bool loop) {
    _loop = loop;
    Sync();
}

void AudioSource::set_mute(bool mute) {
    _mute = mute;
    Sync();
}

void AudioSource::set_spatialBlend(float blend) {
    _spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    Sync();
}

// The maximum is pushed up when the minimum passes it: with a maximum of 500, setting 600 makes
// both 600.
void AudioSource::set_minDistance(float distance) {
    _minDistance = std::max(0.01f, distance);
    _maxDistance = std::max(_minDistance, _maxDistance);
    Sync();
}

// A value below the minimum is raised to it.
void AudioSource::set_maxDistance(float distance) {
    _maxDistance = std::max(_minDistance, distance);
    Sync();
}

void AudioSource::set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    _output = std::move(group);
    Sync();
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
    _clip = other._clip;
    _volume = other._volume;
    _pitch = other._pitch;
    _loop = other._loop;
    _mute = other._mute;
    _playOnAwake = other._playOnAwake;
    _spatialBlend = other._spatialBlend;
    _minDistance = other._minDistance;
    _maxDistance = other._maxDistance;
    _output = other._output;
    Sync();
}

// Constructing a Voice creates the audio module if there is none, so a source that is never played
// does not open a device by itself.
Voice& AudioSource::MainVoice() {
    if (!_voice) {
        _voice = std::make_unique<Voice>();
        Configure(*_voice, 1.0f);
    }
    return *_voice;
}

void AudioSource::Configure(Voice& voice, float volumeScale) const {
    voice.settings.volume = _volume;
    voice.settings.pitch = _pitch;
    voice.settings.loop = _loop;
    voice.settings.mute = _mute;
    voice.settings.spatialBlend = _spatialBlend;
    voice.settings.minDistance = _minDistance;
    voice.settings.maxDistance = _maxDistance;
    voice.settings.group = _output;
    voice.volumeScale = volumeScale;
    // A plain pointer to the object's transform, read at each Apply. With null, the voice stays at
    // the listener's position.
    voice.follow = sceneObject() ? &transform() : nullptr;
}

// The one-shots keep their own scale through the update: a shot at scale 0.5 goes to 0.2 when the
// volume is set to 0.4. Looping is switched off again after Configure copies it, or a one-shot
// would never finish and be dropped.
void AudioSource::Sync() {
    if (_voice) {
        Configure(*_voice, 1.0f);
        _voice->Apply();
    }
    for (auto& shot : _oneShots) {
        float scale = shot->volumeScale;
        Configure(*shot, scale);
        shot->settings.loop = false;
        shot->Apply();
    }
}

void AudioSource::Play() {
    Voice& voice = MainVoice();
    Configure(voice, 1.0f);
    voice.Play(_clip);
}

void AudioSource::PlayDelayed(std::int64_t delaySamples) {
    Voice& voice = MainVoice();
    Configure(voice, 1.0f);
    voice.PlayDelayed(_clip, delaySamples);
}

// The main voice survives for the next Play, whereas one-shots are destroyed, which stops them and
// frees their OpenAL sources.
void AudioSource::Stop() {
    if (_voice) _voice->Stop();
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (_voice) _voice->Pause();
    for (auto& shot : _oneShots) shot->Pause();
}

void AudioSource::UnPause() {
    if (_voice) _voice->Resume();
    for (auto& shot : _oneShots) shot->Resume();
}

// A scale above 1 is allowed and a negative one becomes silence. The cleanup tests isPaused as
// well, since a paused shot does not count as playing but must remain for UnPause.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    // Finished one-shots are dropped here, so their number stays that of those sounding.
    std::erase_if(_oneShots,
                  [](const std::unique_ptr<Voice>& shot) { return !shot->isPlaying() && !shot->isPaused(); });
    auto shot = std::make_unique<Voice>();
    Configure(*shot, std::max(0.0f, volumeScale));
    shot->settings.loop = false;
    shot->Play(clip);
    _oneShots.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const {
    if (_voice && _voice->isPlaying()) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [](const auto& shot) { return shot->isPlaying(); });
}

bool AudioSource::isPaused() const {
    return _voice && _voice->isPaused();
}

float AudioSource::time() const {
    return _voice ? _voice->time() : 0.0f;
}

void AudioSource::set_time(float seconds) {
    MainVoice().set_time(seconds);
}

// Runs at each enable; as OnDisable stops the voice, the clip then begins again from its start.
void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Frees the OpenAL sources now rather than at destruction, and the voices' transform pointers go
// with them.
void AudioSource::OnDestroy() {
    _voice.reset();
    _oneShots.clear();
}

}  // namespace engine
