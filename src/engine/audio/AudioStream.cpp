/*
 * Feeds pushed samples to one voice of kind Pushed, which owns the OpenAL queue and the play
 * state. This class keeps the sample format fixed and clamps the volume.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/Voice.h"

namespace engine {

// The limits match what Voice::Queue accepts: one or two channels and a positive rate.
AudioStream::AudioStream(int channels, int frequency)
    : _voice(std::make_unique<Voice>(Voice::Kind::Pushed)),
      _channels(std::clamp(channels, 1, 2)),
      _frequency(std::max(1, frequency)) {}

AudioStream::~AudioStream() = default;

// A trailing partial frame is cut off: 7 stereo samples queue as 6.
void AudioStream::Queue(std::span<const std::int16_t> interleaved) {
    size_t whole = interleaved.size() - interleaved.size() % static_cast<size_t>(_channels);
    _voice->Queue(interleaved.first(whole), _channels, _frequency);
}

void AudioStream::Play() {
    // Resume also starts a pushed voice; with an empty queue, sound begins at the next Queue.
    _voice->Resume();
}

void AudioStream::Pause() {
    _voice->Pause();
}

void AudioStream::Stop() {
    _voice->Stop();
}

bool AudioStream::isPlaying() const {
    return _voice->isPlaying();
}

double AudioStream::queuedSeconds() const {
    return _voice->queuedSeconds();
}

void AudioStream::set_volume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    _voice->settings.volume = _volume;
    _voice->Apply();
}

const std::shared_ptr<AudioMixerGroup>& AudioStream::outputAudioMixerGroup() const {
    return _voice->settings.group;
}

void AudioStream::set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    _voice->settings.group = std::move(group);
    _voice->Apply();
}

}  // namespace engine
